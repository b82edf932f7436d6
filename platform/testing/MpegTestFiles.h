#pragma once
// Real MPEG audio files for tests, made with sox and lame in a temporary folder, and copies of the
// shared corpus streams under MP3 names.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
        const QString wave = this->wave(seconds, frequency);
        const QString out = prepare(name);
        run(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} << lameOptions << wave << out);
        return out;
    }

    // A copy of a stream of the shared corpus.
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
            run(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                        QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"),
                                        QStringLiteral("16"), out, QStringLiteral("synth"),
                                        QString::number(seconds), QStringLiteral("sine"), QString::number(frequency)});
        return out;
    }

    QString prepare(const QString& name) const
    {
        const QString out = dir_.filePath(name);
        QDir().mkpath(QFileInfo(out).path());
        return out;
    }

    static void run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                         << process.readAllStandardError().toStdString();
    }

    QTemporaryDir dir_;
};
