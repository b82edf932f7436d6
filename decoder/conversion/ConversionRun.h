#pragma once
// One batch conversion run: walks its entries in row order, hands each file to the decoding library
// and follows the library's events to the end of the run. Everything runs on the thread that
// receives the library's events. A run is used once: a new run is a new object.
//
// It has one player of the library for each file it converts at once (the window has one, the
// command line one per job). Entries are still considered one at a time in row order, questions
// included, each started on a free player (PlayerSlots); whether it may write its wave file is the
// OverwritePolicy's, what is told in row order the RowOrderReport's, and with checked outputs a
// file is done only once the OutputCheck finds its closed wave file whole.

#include "conversion/ConversionPlayer.h"
#include "conversion/ConversionView.h"
#include "conversion/OverwritePolicy.h"
#include "conversion/PlayerSlots.h"
#include "conversion/RowOrderReport.h"

#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

class ErrorReport;
class OutputCheck;

// What a run may do beyond the window's.
struct RunOptions {
    bool tags = true; // the wave files carry their sources' tags
    // A file is done only once its wave file is closed and `check` (the closed file read back when
    // null) finds what the library decoded in it (else the entry fails with a line of its own). Its
    // player takes the next file meanwhile.
    bool verifyOutputs = false;
    const OutputCheck* check = nullptr;
    // Play is sent with the input, not on the library's input-opened event.
    bool playAtOnce = false;
    // No face closes the run: once it is over it finishes and closes at once (the command line).
    bool closeWhenOver = false;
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

class ConversionRun : public ConversionEvents {
public:
    // The entries in row order (not owned), one file at a time on each of `players`, whose events
    // come here while the run lives.
    ConversionRun(std::vector<TFileParam*> entries, std::vector<ConversionPlayer*> players, ConversionView& view,
                  ErrorReport& report, bool& overwritePrompt, RunOptions options = {});
    ~ConversionRun() override;
    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    const std::vector<TFileParam*>& GetRunList() const { return RunList; }

    // Starts files until every player has one or none is left.
    void StartRun();
    // Considers the next entries on the free `player` (an index into the players).
    int StartNextFile(int player = 0);

    void NotifyPlayerState(int state, int player, quint32 file) override;
    void NotifyInputState(int state, int player, quint32 file) override;
    void NotifyInputPosition(quint32 offset, quint32 range, int player, quint32 file) override;
    void NotifyOutputState(int state, int player, quint32 file, const ClosedWave& closed) override;
    void NotifyError(const QString& reason, int player, quint32 file) override;
    void NotifyInputDecoded(quint64 frames, quint32 blockAlign, int player, quint32 file) override;

    // The face wants to close: returns whether it may (asks the abort question when a file was
    // started and the run isn't over).
    bool CloseQuery();
    // The close timer ran out: the run is over and the face closes without a question.
    void Finish();
    // The face has closed: stop every player and close its input and output. The run is closed
    // once the library has closed every output (or after a few seconds without that): every entry
    // is told, and the wave files an abort marked are deleted.
    void Close();
    bool IsClosed() const { return Closed; }
    // Called once, when the run is closed.
    void WhenClosed(std::function<void()> closed) { OnClosed = std::move(closed); }
    bool CloseDeferred() const { return AskingAbort; } // the face's close timer waits meanwhile
    // Close() asked the library to close the outputs and it hasn't reported them all closed yet.
    bool IsOutputClosing() const { return Slots.AnyClosing(); }
    bool IsDeletePending() const { return DeletePending; }

    bool IsAborted() const { return Aborted; }
    bool IsFinishing() const { return Finishing; }
    int32_t GetRunCount() const { return RunCount; }
    int32_t GetNextIndex() const { return NextIndex; }
    int32_t GetCurrentIndex() const { return CurrentIndex; }
    int32_t GetLastAnswer() const { return Policy.GetLastAnswer(); }
    int32_t GetStartedCount() const { return StartedCount; }
    int32_t GetDoneCount() const { return DoneCount; }
    // A started file is between its start and its end of input (or error).
    bool IsFileRunning() const { return Slots.AnyRunning(); }
    // What is told of the entries (their reasons and seconds written).
    const RowOrderReport& Told() const { return Reporting; }

private:
    using Slot = PlayerSlots::Slot;

    // Starts files on the free players; the run is over once nothing runs and nothing more will start.
    void StartFiles();
    void RunOver();
    // The player's file ended (done or failed); goes on unless the abort question is open.
    void FileEnded();
    void EndOfInput(Slot& slot);
    void CheckOutput(Slot& slot, const ClosedWave& closed);
    void Fail(int32_t index, const QString& line);
    void FailWithLibraryReason(int32_t index, QString reason);
    // Every entry not being checked is told (after a cancel, an abort or the close).
    void SettleAll();
    void OutputsClosed();
    void DeleteMarkedFiles();

    std::vector<TFileParam*> RunList;
    PlayerSlots Slots;
    ConversionView& View;
    ErrorReport& Report;
    RunOptions Options;
    OverwritePolicy Policy;
    RowOrderReport Reporting;

    bool Aborted = false;
    bool Finishing = false;
    bool DeletePending = false;
    int32_t RunCount = 0;
    int32_t NextIndex = 0;
    int32_t CurrentIndex = -1;
    int32_t StartedCount = 0;
    int32_t DoneCount = 0;

    bool NothingMore = false; // the list is used up or the user cancelled: no file starts any more
    bool Over = false;        // told: nothing runs and nothing more starts
    bool AskingAbort = false;
    bool ContinueAfterQuestion = false; // a file ended while the abort question was open
    bool Closed = false;
    QTimer CloseWait; // for a library that doesn't report its outputs closed
    std::function<void()> OnClosed;
};
