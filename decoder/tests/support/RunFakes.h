#pragma once
// Stand-ins for the decoding library, the conversion window and the error report, recording what a
// run does to them, a folder of entries for runs to work on, and a run over them made fresh.

#include "conversion/BatchConversion.h"
#include "conversion/ConversionRun.h"
#include "conversion/ErrorReport.h"
#include "conversion/OutputCheck.h"
#include "testing/FileBytes.h"
#include "testing/WaveCheck.h"
#include "ui/ModalResult.h"
#include "xaudio/XaudioPlayer.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Records the run's calls; its Notify... calls are the library's events, for the file it was given
// last unless another file's token is named.
class FakePlayer : public ConversionPlayer {
public:
    void NotifyTo(ConversionEvents* to, int player) override
    {
        events = to;
        index = player;
    }
    quint32 BeginFile() override
    {
        if (broken)
            throw XaudioError("library not loaded");
        return ++lastFile;
    }
    void OutputOpen(const QString& name, bool tags) override
    {
        call("OutputOpen " + name + (tags ? "" : " without tags"));
        output = name;
    }
    void InputOpen(const QString& name) override { call("InputOpen " + name); }
    void Play() override { call("Play"); }
    void Pause() override { call("Pause"); }
    void Stop() override { call("Stop"); }
    void InputClose() override { call("InputClose"); }
    void OutputClose() override
    {
        call("OutputClose");
        closesAsked.push_back({lastFile, output});
    }

    void NotifyPlayerState(int state, quint32 file = 0) { events->NotifyPlayerState(state, index, of(file)); }
    void NotifyInputState(int state, quint32 file = 0) { events->NotifyInputState(state, index, of(file)); }
    void NotifyInputPosition(quint32 offset, quint32 range, quint32 file = 0)
    {
        events->NotifyInputPosition(offset, range, index, of(file));
    }
    void NotifyError(const QString& reason = {}, quint32 file = 0) { events->NotifyError(reason, index, of(file)); }
    void NotifyInputDecoded(quint64 frames, quint32 blockAlign, quint32 file = 0)
    {
        events->NotifyInputDecoded(frames, blockAlign, index, of(file));
    }
    // The next output close asked for is told, with the file it was asked for and what the library
    // read back of its wave file (the test's file at that path, when its sizes are whole).
    void NotifyOutputState(int state)
    {
        Close close{lastFile, output};
        if (!closesAsked.empty()) {
            close = closesAsked.front();
            closesAsked.pop_front();
        }
        events->NotifyOutputState(state, index, close.file, ReadBack(close.output));
    }
    // The same, with what the library says it read back.
    void NotifyOutputState(int state, const ClosedWave& closed)
    {
        quint32 file = lastFile;
        if (!closesAsked.empty()) {
            file = closesAsked.front().file;
            closesAsked.pop_front();
        }
        events->NotifyOutputState(state, index, file, closed);
    }
    // The input opens and plays to its end.
    void PlayToEnd()
    {
        NotifyInputState(XA_INPUT_OPENED);
        NotifyPlayerState(XA_PLAYER_PLAYING);
        NotifyPlayerState(XA_PLAYER_EOF);
    }

    QStringList calls;
    bool broken = false; // every call throws, as while the library can't be used
    quint32 lastFile = 0; // the token of the file begun last

private:
    void call(const QString& what)
    {
        calls << what;
        if (broken)
            throw XaudioError("library not loaded");
    }
    quint32 of(quint32 file) const { return file ? file : lastFile; }

    struct Close {
        quint32 file = 0;
        QString output; // as opened: "wav:" and the path
    };
    static ClosedWave ReadBack(const QString& output)
    {
        const WaveCheck wave = WaveCheck::Of(output.mid(4));
        if (!output.startsWith("wav:") || !wave.sizesAgree() || !wave.channels || !wave.bits)
            return {};
        const auto blockAlign = quint32(wave.channels * wave.bits / 8);
        return {quint64(wave.frames()), blockAlign, quint32(wave.sampleRate), {}};
    }

    ConversionEvents* events = nullptr;
    int index = 0;
    QString output;
    std::deque<Close> closesAsked;
};

// Finds every output whole: the seconds of `frames` at 44.1 kHz.
class AcceptingCheck : public OutputCheck {
public:
    std::optional<VerifiedWave> Check(const QString& waveFile, const ClosedWave&, quint64 frames, quint32,
                                      QString&) const override
    {
        checked << waveFile;
        return VerifiedWave{double(frames) / 44100};
    }
    mutable QStringList checked;
};

class FakeView : public ConversionFace {
public:
    bool ConfirmCreateFolder(const QString& question) override
    {
        folderQuestions << question;
        return createFolder;
    }
    void FolderNotCreated(const QString& failure) override { folderFailures << failure; }
    void JobsLimited(const JobLimit& limit) override { jobsLimited.push_back(limit); }
    void ConversionOver(const ConversionResult& result) override
    {
        ++conversionsOver;
        lastResult = result;
    }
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
    void EntrySettled(const TFileParam& entry, int number, int, double) override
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
    bool createFolder = true;
    QStringList folderQuestions;
    QStringList folderFailures;
    std::vector<JobLimit> jobsLimited;
    int conversionsOver = 0;
    ConversionResult lastResult;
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
    static void write(const QString& path, const QByteArray& bytes) { writeAll(path, bytes); }
    static QByteArray read(const QString& path) { return readAll(path); }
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

// A run over a fresh folder of entries on up to three recording players, the first one `player`.
class RunFixture {
public:
    EntryFolder& make(int count, int playerCount = 1, RunOptions options = {})
    {
        run.reset();
        files = std::make_unique<EntryFolder>(count);
        remake(playerCount, options);
        return *files;
    }
    // A new run over the same entries (as they are now).
    void remake(int playerCount = 1, RunOptions options = {})
    {
        run.reset(); // before the next one is wired to the players
        std::vector<ConversionPlayer*> used;
        for (int i = 0; i < playerCount; ++i)
            used.push_back(&players[size_t(i)]);
        run = std::make_unique<ConversionRun>(files->list(), used, view, report, overwritePrompt, options);
    }
    std::vector<int> states() const
    {
        std::vector<int> all;
        for (const auto& entry : files->entries)
            all.push_back(entry->State);
        return all;
    }

    std::array<FakePlayer, 3> players;
    FakePlayer& player = players[0];
    FakeView view;
    ErrorLines report;
    bool overwritePrompt = true;
    std::unique_ptr<EntryFolder> files;
    std::unique_ptr<ConversionRun> run;
};
