#pragma once
// One batch conversion run: walks its entries in row order, decides about existing wave files,
// hands each file to the decoding library and follows the library's events to the end of the run.
// A face (the conversion window, or the terminal for the command line) shows and asks; the run
// decides. Everything runs on the thread that receives the library's events.
//
// The run has one player of the library for each file it converts at once (the window has one, the
// command line one per job): it is a small scheduler. Entries are still considered one at a time in
// row order, questions included, each started on a free player; an entry's report lines and its
// end reach the report and the face in row order.

#include "conversion/WaveVerification.h"
#include "filelist/FileParam.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

class ErrorReport;

// The library calls a run makes. Each throws XaudioError while the library can't be used.
class ConversionPlayer {
public:
    virtual ~ConversionPlayer() = default;
    // `tags`: a wave file carries its input's tags.
    virtual void OutputOpen(const QString& name, bool tags) = 0;
    virtual void InputOpen(const QString& name) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void InputClose() = 0;
    virtual void OutputClose() = 0;
};

struct OverwriteReply {
    int answer = 0;               // Yes 6, Yes to All 10, No 7, No to All 9, Cancel 2
    bool alwaysOverwrite = false; // "Always overwrite" was ticked when the question closed
};

class ConversionView {
public:
    virtual ~ConversionView() = default;
    // The entry about to be considered, `number` of `count`; the progress goes back to 0.
    virtual void ShowFile(const TFileParam& entry, int number, int count) = 0;
    virtual void ShowProgress(quint32 offset, quint32 range) = 0;
    // Progress of one of the files being converted (a run of one player: ShowProgress).
    virtual void ShowFileProgress(const TFileParam&, quint32 offset, quint32 range) { ShowProgress(offset, range); }
    virtual void ShowPlayerState(const QString& text) = 0;
    virtual OverwriteReply AskOverwrite(const QString& waveFile) = 0;
    // The abort question: Yes (delete this run's wave files), No (keep them) or Cancel (go on).
    virtual int AskAbort() = 0;
    // An abort changed the entry's state; its row shows it at once.
    virtual void ShowEntryState(const TFileParam& entry) = 0;
    // The run is over; the face closes shortly (the window after 200 ms).
    virtual void ScheduleClose() = 0;
    // The entry's part in the run is over (done, failed, skipped or aborted), told in row order;
    // `number` of `count` as in ShowFile. Entries the run never came to are not told.
    virtual void EntrySettled(const TFileParam&, int /*number*/, int /*count*/) {}
};

// What a run may do beyond the window's.
struct RunOptions {
    bool tags = true; // the wave files carry their sources' tags
    // A file is done only once its wave file is closed and holds what the library decoded, with
    // its final sizes in its header (else the entry fails with a line of its own). Its player takes
    // the next file meanwhile.
    bool verifyOutputs = false;
    // Play is sent with the input, not on the library's input-opened event.
    bool playAtOnce = false;
};

// Results of StartNextFile.
enum StartResult : int32_t {
    srNothingStarted = 0, // the list is used up, or the user cancelled
    srStarted = 1,
    srCantWrite = 2,    // the wave file can't be written
    srDecoderError = 3, // a call to the decoding library failed
};

// Bar position for a library position: offset out of range over a bar of `span` steps, truncated,
// 0 for an empty range, never beyond the bar's end.
int ProgressPosition(quint32 offset, quint32 range, int span);

class ConversionRun {
public:
    ConversionRun(ConversionPlayer& player, ConversionView& view, ErrorReport& report, bool& overwritePrompt);
    // One file at a time on each of `players`.
    ConversionRun(std::vector<ConversionPlayer*> players, ConversionView& view, ErrorReport& report,
                  bool& overwritePrompt, RunOptions options = {});

    // The entries in row order; not owned. Set before StartRun.
    void SetRunList(std::vector<TFileParam*> entries) { RunList = std::move(entries); }
    const std::vector<TFileParam*>& GetRunList() const { return RunList; }

    // Resets the run and starts files until every player has one or none is left.
    void StartRun();
    // Considers the next entries on the free `player` (an index into the players).
    int StartNextFile(int player = 0);
    int AskOverwrite(const QString& waveFile);
    // True when no one else is writing or holding the file, and it doesn't exist or can be opened
    // for writing.
    static bool CanWriteFile(const QString& path);

    // The library's events, from each of the players.
    void NotifyPlayerState(int state, int player = 0);
    void NotifyInputState(int state, int player = 0);
    void NotifyInputPosition(quint32 offset, quint32 range, int player = 0);
    // `closed`: what the library told of the wave file it closed.
    void NotifyOutputState(int state, int player = 0, const ClosedWave& closed = {});
    // The library could not open or decode the player's file (or create its wave file), for
    // `reason` (its words; none when it gave none).
    void NotifyError(const QString& reason = QString(), int player = 0);
    // The player's input has ended, having given its output `frames` sample frames of `blockAlign` bytes.
    void NotifyInputDecoded(quint64 frames, quint32 blockAlign, int player = 0);

    // The face wants to close: returns whether it may (asks the abort question when a file was
    // started and the run isn't over).
    bool CloseQuery();
    // The close timer ran out: the run is over and the face closes without a question.
    void Finish();
    // The face has closed: stop every player and close its input and output.
    void Close();
    // Every entry not yet told is told now (a file whose check waits for its output to close, when
    // the caller stops waiting for that).
    void SettleRemaining();
    bool CloseDeferred() const { return AskingAbort; } // the face's close timer waits meanwhile
    // Close() asked the library to close the output and it hasn't reported it closed yet; until it
    // does, the last wave file may lack its final sizes.
    bool IsOutputClosing() const { return OutputClosing; }

    // After an abort that asked to delete: the marked wave files go when the library reports the
    // output closed, or when the caller stops waiting for that.
    bool IsDeletePending() const { return DeletePending; }
    void DeleteMarkedFiles();

    bool IsAborted() const { return Aborted; }
    bool IsFinishing() const { return Finishing; }
    int32_t GetRunCount() const { return RunCount; }
    int32_t GetNextIndex() const { return NextIndex; }
    int32_t GetCurrentIndex() const { return CurrentIndex; }
    int32_t GetLastAnswer() const { return LastAnswer; }
    int32_t GetStartedCount() const { return StartedCount; }
    int32_t GetDoneCount() const { return DoneCount; }
    // A started file is between its start and its end of input (or error).
    bool IsFileRunning() const;
    // The play time of the wave files checked as done and told (only when outputs are verified).
    double GetSecondsWritten() const { return SecondsWritten; }
    // Seconds of audio in the wave file of the run list's entry `index`, once it is checked as done.
    double GetEntrySeconds(int32_t index) const { return EntrySeconds.at(size_t(index)); }

private:
    // A player and the file it converts.
    struct Slot {
        ConversionPlayer* player = nullptr;
        int32_t index = -1;       // in RunList of its file
        bool running = false;     // between its file's start and its end of input (or error)
        bool inputOpened = false; // the library reported the file's input open
        quint64 frames = 0;       // what the library decoded of the file
        quint32 blockAlign = 0;
        // The file before, whose output is closing to be checked, while the next one may run.
        int32_t checkIndex = -1;
        quint64 checkFrames = 0;
        quint32 checkBlockAlign = 0;
        int closesAsked = 0;  // output closes asked that the library hasn't told of yet
        bool closing = false; // Close() asked it to close its output
    };

    // Starts files on the free players; ScheduleClose once nothing runs and nothing more will start.
    void StartFiles();
    // The player's file ended (done or failed); goes on unless the abort question is open.
    void FileEnded();
    void EndOfInput(Slot& slot);
    void CheckOutput(Slot& slot, const ClosedWave& closed);
    // Free for the next file: not running one (a file being checked doesn't hold its player).
    static bool Busy(const Slot& slot) { return slot.running; }
    static bool Idle(const Slot& slot) { return !slot.running && slot.checkIndex < 0; }
    Slot* SlotAt(int player);
    TFileParam* EntryOf(const Slot& slot) const;
    void Fail(TFileParam& entry, const QString& line);
    // An entry's part is over: its report lines and its end go out once every earlier one's have.
    void Settle(int32_t index);
    void SettleAll();

    std::vector<Slot> Slots;
    ConversionView& View;
    ErrorReport& Report;
    bool& OverwritePrompt;
    RunOptions Options;

    bool Aborted = false;
    bool Finishing = false;
    bool DeletePending = false;
    int32_t RunCount = 0;
    int32_t NextIndex = 0;
    int32_t CurrentIndex = -1;
    int32_t LastAnswer = 0;
    std::vector<TFileParam*> RunList;
    int32_t StartedCount = 0;
    int32_t DoneCount = 0;

    bool NothingMore = false; // the list is used up or the user cancelled: no file starts any more
    bool CloseScheduled = false;
    bool AskingAbort = false;
    bool ContinueAfterQuestion = false; // a file ended while the abort question was open
    bool OutputClosing = false;
    // Row order of what is told: the lines of each entry wait until every earlier entry is settled.
    std::vector<QStringList> PendingLines;
    enum Settlement : char { NotSettled, Told, Silent };
    std::vector<Settlement> Settled;
    int32_t SettledCount = 0;         // entries told, from the first
    int32_t ConsideredCount = 0;      // entries shown to the face, from the first
    std::vector<double> EntrySeconds; // of the files checked as done
    double SecondsWritten = 0;
    // The wave files this run has started writing, by their links-followed paths, with the entry of each.
    std::map<QString, const TFileParam*> WrittenWaves;
};
