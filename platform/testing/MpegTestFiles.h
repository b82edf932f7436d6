#pragma once
// Real MPEG audio files for tests, made with sox and lame (MediaFixtures.h) in a temporary folder,
// and copies of the corpus streams (testdata/mpeg-corpus) under MP3 names.

#include "testing/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class MpegTestFiles {
public:
    MpegTestFiles() { EXPECT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString folder() const { return dir_.path() + u'/'; }

    // A stereo sine tone of `seconds` at 44100 Hz, of `frequency` Hz (tests that listen to the sound
    // server take their own, see MonitorRecorder.h), encoded by lame with `lameOptions` into `name`
    // (in a subfolder when the name has one).
    QString mp3(const QString& name, const QStringList& lameOptions = {QStringLiteral("-b"), QStringLiteral("128")},
                double seconds = 1.0, double frequency = 440)
    {
        return encodeMp3(wave(seconds, frequency), prepare(name), lameOptions);
    }

    // A copy of a stream of the corpus in testdata/mpeg-corpus.
    QString corpus(const QString& corpusName, const QString& name)
    {
        const QString out = prepare(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(MPEG_CORPUS_DIR "/") + corpusName, out)) << corpusName.toStdString();
        return out;
    }

    QString text(const QString& name, const QByteArray& bytes)
    {
        const QString out = prepare(name);
        QFile file(out);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return out;
    }

    // The same file under another name.
    QString copy(const QString& from, const QString& name)
    {
        const QString out = prepare(name);
        EXPECT_TRUE(QFile::copy(from, out));
        return out;
    }

private:
    QString wave(double seconds, double frequency)
    {
        const QString out = dir_.filePath(QStringLiteral("tone-%1-%2.wav").arg(seconds).arg(frequency));
        if (!QFileInfo::exists(out))
            makeWave(out, {44100, 2, 16, seconds, {QStringLiteral("sine"), QString::number(frequency)}, {}, false});
        return out;
    }

    QString prepare(const QString& name) const
    {
        const QString out = dir_.filePath(name);
        QDir().mkpath(QFileInfo(out).path());
        return out;
    }

    QTemporaryDir dir_;
};
