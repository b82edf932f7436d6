#pragma once
// Stand-ins for the decoding library, the conversion window and the error report, recording what a
// run does to them, and a folder of entries for runs to work on.

#include "conversion/ConversionRun.h"
#include "conversion/ErrorReport.h"
#include "ui/ModalResult.h"
#include "xaudio/XaudioPlayer.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class FakePlayer : public ConversionPlayer {
public:
    void OutputOpen(const QString& name, bool tags) override
    {
        call("OutputOpen " + name + (tags ? "" : " without tags"));
    }
    void InputOpen(const QString& name) override { call("InputOpen " + name); }
    void Play() override { call("Play"); }
    void Pause() override { call("Pause"); }
    void Stop() override { call("Stop"); }
    void InputClose() override { call("InputClose"); }
    void OutputClose() override { call("OutputClose"); }

    QStringList calls;
    bool broken = false; // every call throws, as while the library can't be used

private:
    void call(const QString& what)
    {
        calls << what;
        if (broken)
            throw XaudioError("library not loaded");
    }
};

class FakeView : public ConversionView {
public:
    void ShowFile(const TFileParam& entry, int number, int count) override
    {
        shownFiles << QStringLiteral("%1 of %2: %3").arg(number).arg(count).arg(entry.FileName);
        progress = 0;
    }
    void ShowProgress(quint32 offset, quint32 range) override { progress = ProgressPosition(offset, range, 400); }
    void ShowPlayerState(const QString& text) override { stateText = text; }
    OverwriteReply AskOverwrite(const QString& waveFile) override
    {
        asked << waveFile;
        if (overwriteReplies.empty())
            return {msgbox::mrCancel, alwaysOverwrite};
        const int answer = overwriteReplies.front();
        overwriteReplies.pop_front();
        return {answer, alwaysOverwrite};
    }
    int AskAbort() override
    {
        ++abortQuestions;
        if (whileAskingAbort)
            whileAskingAbort();
        return abortAnswer;
    }
    void ShowEntryState(const TFileParam& entry) override
    {
        entryStates << entry.FileName + "=" + QString::number(entry.State);
    }
    void ScheduleClose() override { ++closesScheduled; }
    void EntrySettled(const TFileParam& entry, int number, int) override
    {
        settled << QStringLiteral("%1 %2=%3").arg(number).arg(entry.FileName).arg(entry.State);
    }

    QStringList shownFiles;
    int progress = -1;
    QString stateText;
    std::deque<int> overwriteReplies;
    bool alwaysOverwrite = false;
    QStringList asked;
    int abortAnswer = msgbox::mrCancel;
    std::function<void()> whileAskingAbort; // library events arriving inside the question's loop
    int abortQuestions = 0;
    QStringList entryStates;
    int closesScheduled = 0;
    QStringList settled; // "2 b.mp3=3": number, name and state, as told
};

// Entries named a.mp3, b.mp3 ... in a temporary folder, each with its wave file beside it.
class EntryFolder {
public:
    explicit EntryFolder(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto entry = std::make_unique<TFileParam>();
            entry->FileName = QString(QChar(u'a' + i)) + ".mp3";
            entry->FullPath = dir.filePath(entry->FileName);
            entry->WaveFile = dir.filePath(QString(QChar(u'a' + i)) + ".WAV");
            entry->Index = i;
            write(entry->FullPath, "mpeg");
            entries.push_back(std::move(entry));
        }
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A wave file that is there before the run.
    void existingWave(int i) { write(entries[size_t(i)]->WaveFile, "old"); }
    std::vector<TFileParam*> list() const
    {
        std::vector<TFileParam*> all;
        for (const auto& entry : entries)
            all.push_back(entry.get());
        return all;
    }
    TFileParam& operator[](int i) { return *entries[size_t(i)]; }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<TFileParam>> entries;
};
