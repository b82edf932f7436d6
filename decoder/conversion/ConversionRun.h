#pragma once
// One batch conversion run: walks its entries in row order, decides about existing wave files,
// hands each file to the decoding library and follows the library's events to the end of the run.
// A face (the conversion window, or the terminal for the command line) shows and asks; the run
// decides. Everything runs on the thread that receives the library's events.

#include "settings/BriskoComm.h"

#include <QString>
#include <cstdint>
#include <map>
#include <vector>

class ErrorReport;

// The library calls a run makes. Each throws XaudioError while the library can't be used.
class ConversionPlayer {
public:
    virtual ~ConversionPlayer() = default;
    virtual void OutputOpen(const QString& name) = 0;
    virtual void InputOpen(const QString& name) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void InputClose() = 0;
    virtual void OutputClose() = 0;
};

struct OverwriteReply {
    int answer = 0;              // Yes 6, Yes to All 10, No 7, No to All 9, Cancel 2
    bool alwaysOverwrite = false; // "Always overwrite" was ticked when the question closed
};

class ConversionView {
public:
    virtual ~ConversionView() = default;
    // The entry about to be considered, `number` of `count`; the progress goes back to 0.
    virtual void ShowFile(const TFileParam& entry, int number, int count) = 0;
    virtual void ShowProgress(quint32 offset, quint32 range) = 0;
    virtual void ShowPlayerState(const QString& text) = 0;
    virtual OverwriteReply AskOverwrite(const QString& waveFile) = 0;
    // The abort question: Yes (delete this run's wave files), No (keep them) or Cancel (go on).
    virtual int AskAbort() = 0;
    // An abort changed the entry's state; its row shows it at once.
    virtual void ShowEntryState(const TFileParam& entry) = 0;
    // The run is over; the face closes shortly (the window after 200 ms).
    virtual void ScheduleClose() = 0;
};

// Results of StartNextFile.
enum StartResult : int32_t {
    srNothingStarted = 0, // the list is used up, or the user cancelled
    srStarted = 1,
    srCantWrite = 2,      // the wave file can't be written
    srDecoderError = 3,   // a call to the decoding library failed
};

// Bar position for a library position: offset out of range over a bar of `span` steps, truncated,
// 0 for an empty range, never beyond the bar's end.
int ProgressPosition(quint32 offset, quint32 range, int span);

class ConversionRun {
public:
    ConversionRun(ConversionPlayer& player, ConversionView& view, ErrorReport& report, bool& overwritePrompt);

    // The entries in row order; not owned. Set before StartRun.
    void SetRunList(std::vector<TFileParam*> entries) { RunList = std::move(entries); }
    const std::vector<TFileParam*>& GetRunList() const { return RunList; }

    // Resets the run and starts files until one runs or none is left.
    void StartRun();
    int StartNextFile();
    int AskOverwrite(const QString& waveFile);
    // True when no one else is writing or holding the file, and it doesn't exist or can be opened
    // for writing.
    static bool CanWriteFile(const QString& path);

    // The library's events.
    void NotifyPlayerState(int state);
    void NotifyInputState(int state);
    void NotifyInputPosition(quint32 offset, quint32 range);
    void NotifyOutputState(int state);
    // The library could not open or decode the current file (or create its wave file), for
    // `reason` (its words; none when it gave none).
    void NotifyError(const QString& reason = QString());

    // The face wants to close: returns whether it may (asks the abort question when a file was
    // started and the run isn't over).
    bool CloseQuery();
    // The close timer ran out: the run is over and the face closes without a question.
    void Finish();
    // The face has closed: stop the library and close its input and output.
    void Close();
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
    bool IsFileRunning() const { return FileRunning; }

private:
    // StartNextFile again and again while a start fails; ScheduleClose when nothing was started.
    void StartFiles();
    // The current file ended (done or failed); goes on unless the abort question is open.
    void CurrentFileEnded();
    TFileParam* CurrentEntry() const;
    void Fail(TFileParam& entry, const QString& line);

    ConversionPlayer& Player;
    ConversionView& View;
    ErrorReport& Report;
    bool& OverwritePrompt;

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

    bool FileRunning = false;
    bool InputOpened = false; // the library reported the current file's input open
    bool AskingAbort = false;
    bool ContinueAfterQuestion = false; // a file ended while the abort question was open
    bool OutputClosing = false;
    // The wave files this run has started writing, by their links-followed paths, with the entry of each.
    std::map<QString, const TFileParam*> WrittenWaves;
};
