#include "conversion/ConversionRun.h"

#include "conversion/ErrorReport.h"
#include "conversion/OutputCheck.h"
#include "files/FileNames.h"
#include "files/ReplacingFile.h"
#include "ui/ModalResult.h"
#include "xaudio/XaudioPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

// How long a closed run waits for the library to report its outputs closed; the last wave files
// may lack their final sizes until then, and marked ones are deleted then at the latest.
constexpr int OutputCloseWaitMs = 5000;

// Library calls whose failure changes nothing for the run (closing down, pausing).
template <typename Call>
void IgnoringLibraryErrors(Call call)
{
    try {
        call();
    } catch (const XaudioError&) {
    }
}

const WaveFileCheck ClosedFileCheck;

} // namespace

int ProgressPosition(quint32 offset, quint32 range, int span)
{
    if (range == 0)
        return 0;
    // Widened before multiplying: offset 3000000000 with span 100 makes 300000000000, too large
    // for 32 bits; a range of 4000000000 then gives 75. An offset beyond the range is capped at
    // span below.
    const qint64 position = qint64(offset) * span / range;
    return int(std::min<qint64>(position, span));
}

ConversionRun::ConversionRun(std::vector<TFileParam*> entries, std::vector<ConversionPlayer*> players,
                             ConversionView& view, ErrorReport& report, bool& overwritePrompt, RunOptions options)
    : RunList(std::move(entries))
    , Slots(players)
    , View(view)
    , Report(report)
    , Options(options)
    , Policy(RunList, view, overwritePrompt)
    , Reporting(RunList, view, report)
    , RunCount(int32_t(RunList.size()))
{
    if (!Options.check)
        Options.check = &ClosedFileCheck;
    for (int player = 0; player < Slots.Count(); ++player)
        Slots[player].player->NotifyTo(this, player);
    CloseWait.setSingleShot(true);
    CloseWait.setInterval(OutputCloseWaitMs);
    QObject::connect(&CloseWait, &QTimer::timeout, [this] { OutputsClosed(); });
}

ConversionRun::~ConversionRun()
{
    for (int player = 0; player < Slots.Count(); ++player)
        Slots[player].player->NotifyTo(nullptr, player);
}

void ConversionRun::StartRun()
{
    Report.ClearErrors();
    View.RunStarting(RunList);
    StartFiles();
}

void ConversionRun::StartFiles()
{
    for (int player = 0; player < Slots.Count() && !NothingMore; ++player) {
        // A start that fails leaves the player free for the next entry.
        while (!Slots[player].running && !NothingMore)
            if (StartNextFile(player) == srNothingStarted)
                NothingMore = true;
    }
    if (NothingMore && !Over && Slots.AllIdle()) {
        Over = true;
        SettleAll(); // skipped or never started after a cancel
        RunOver();
    }
}

void ConversionRun::RunOver()
{
    if (!Options.closeWhenOver) {
        View.ScheduleClose();
        return;
    }
    Finish();
    Close();
}

int ConversionRun::StartNextFile(int player)
{
    Slot& slot = Slots[player];
    OverwritePolicy::Decision decision;
    while (NextIndex < RunCount) {
        const TFileParam& entry = *RunList[size_t(NextIndex)];
        // What a killed writer left of this wave file goes, whatever becomes of the file.
        ReplacingFile::RemoveStale(files::nativePath(entry.WaveFile));
        View.ShowFile(entry, NextIndex + 1, RunCount);
        Reporting.Considered(NextIndex);
        decision = Policy.Decide(entry);
        if (decision.kind == OverwritePolicy::Decision::Cancel)
            return srNothingStarted;
        if (decision.kind != OverwritePolicy::Decision::Skip)
            break;
        ++NextIndex;
        Reporting.Settle(NextIndex - 1); // skipped
    }
    if (NextIndex >= RunCount)
        return srNothingStarted;

    ++StartedCount;
    TFileParam& entry = *RunList[size_t(NextIndex)];
    int result = srStarted;
    if (decision.kind == OverwritePolicy::Decision::Refuse) {
        Fail(NextIndex, decision.line);
        result = srCantWrite;
    } else {
        try {
            const quint32 file = slot.player->BeginFile();
            slot.player->OutputOpen("wav:" + entry.WaveFile, Options.tags);
            slot.player->InputOpen(entry.FullPath);
            if (Options.playAtOnce)
                slot.player->Play();
            Policy.Written(entry);
            entry.State = fsConverting;
            Slots.Begin(slot, NextIndex, file);
        } catch (const XaudioError& error) {
            FailWithLibraryReason(NextIndex, QString::fromUtf8(error.what()));
            result = srDecoderError;
        }
    }
    CurrentIndex = NextIndex;
    ++NextIndex;
    if (result != srStarted)
        Reporting.Settle(CurrentIndex);
    return result;
}

void ConversionRun::Fail(int32_t index, const QString& line)
{
    Reporting.AddLine(index, line);
    RunList[size_t(index)]->State = fsError;
}

// The report's line for a file the library failed, with the library's reason after it.
void ConversionRun::FailWithLibraryReason(int32_t index, QString reason)
{
    const QString line = "decoder error : " + RunList[size_t(index)]->FullPath;
    if (reason.endsWith(u'.'))
        reason.chop(1);
    Fail(index, reason.isEmpty() ? line : line + " (" + reason + ")");
}

void ConversionRun::SettleAll()
{
    // A file being checked is settled by its check.
    for (int32_t index = 0; index < RunCount; ++index)
        if (!Slots.IsChecking(index))
            Reporting.Settle(index);
}

void ConversionRun::NotifyPlayerState(int state, int player, quint32 file)
{
    switch (state) {
    case XA_PLAYER_STOPPED: View.ShowPlayerState(QStringLiteral("STOPPED")); break;
    case XA_PLAYER_PLAYING: View.ShowPlayerState(QStringLiteral("Converting in progress")); break;
    case XA_PLAYER_PAUSED: View.ShowPlayerState(QStringLiteral("Stop")); break;
    case XA_PLAYER_EOF:
        // Only the file being converted can end, once its input is open.
        if (Slot* slot = Slots.Running(player, file); slot && slot->inputOpened)
            EndOfInput(*slot);
        break;
    default: break;
    }
}

void ConversionRun::EndOfInput(Slot& slot)
{
    slot.running = false;
    View.ShowPlayerState(QStringLiteral("EOF"));
    if (Options.verifyOutputs) {
        // The file is looked at once the library has closed it; the player goes on with the next.
        try {
            slot.player->OutputClose();
            slot.checking = slot.file;
        } catch (const XaudioError& error) {
            FailWithLibraryReason(slot.file.index, QString::fromUtf8(error.what()));
            Reporting.Settle(slot.file.index);
        }
        FileEnded();
        return;
    }
    RunList[size_t(slot.file.index)]->State = fsDone;
    ++DoneCount;
    Reporting.Settle(slot.file.index);
    FileEnded();
}

void ConversionRun::CheckOutput(Slot& slot, const ClosedWave& closed)
{
    const PlayerSlots::File checked = std::exchange(slot.checking, {});
    TFileParam& entry = *RunList[size_t(checked.index)];
    if (entry.State == fsConverting) { // not failed meanwhile, nor marked by an abort
        QString failure;
        if (!closed.failure.isEmpty()) {
            FailWithLibraryReason(checked.index, closed.failure);
        } else if (const auto verified =
                       Options.check->Check(entry.WaveFile, closed, checked.frames, checked.blockAlign, failure)) {
            entry.State = fsDone;
            ++DoneCount;
            Reporting.Written(checked.index, verified->seconds);
        } else {
            Fail(checked.index, failure);
        }
    }
    Reporting.Settle(checked.index);
}

void ConversionRun::NotifyInputState(int state, int player, quint32 file)
{
    Slot* slot = Slots.Running(player, file);
    if (state != XA_INPUT_OPENED || !slot)
        return;
    slot->inputOpened = true;
    // While the abort question is open the player stays paused; Cancel resumes it.
    if (AskingAbort || Options.playAtOnce)
        return;
    try {
        slot->player->Play();
    } catch (const XaudioError& error) {
        NotifyError(QString::fromUtf8(error.what()), player, file);
    }
}

void ConversionRun::NotifyInputPosition(quint32 offset, quint32 range, int player, quint32 file)
{
    if (const Slot* slot = Slots.Running(player, file); slot && slot->inputOpened)
        View.ShowFileProgress(*RunList[size_t(slot->file.index)], offset, range);
}

void ConversionRun::NotifyInputDecoded(quint64 frames, quint32 blockAlign, int player, quint32 file)
{
    if (Slot* slot = Slots.Running(player, file)) {
        slot->file.frames = frames;
        slot->file.blockAlign = blockAlign;
    }
}

void ConversionRun::NotifyOutputState(int state, int player, quint32 file, const ClosedWave& closed)
{
    Slot* slot = Slots.At(player);
    if (state != XA_OUTPUT_CLOSED || !slot)
        return;
    // The library tells of closes in the order they were asked: a checked file's comes before the
    // close of the run asked for the same file.
    if (slot->checking.index >= 0 && slot->checking.token == file) {
        CheckOutput(*slot, closed);
        if (!slot->closing)
            FileEnded();
    } else if (slot->closing && slot->closeToken == file) {
        slot->closing = false;
    }
    if (Closed || !CloseWait.isActive() || Slots.AnyClosing())
        return;
    OutputsClosed();
}

void ConversionRun::NotifyError(const QString& reason, int player, quint32 file)
{
    Slot* slot = Slots.Running(player, file);
    if (Slot* closing = Slots.At(player); !slot && closing && closing->checking.index >= 0
                                          && closing->checking.token == file) {
        // The file whose output is closing to be checked: it fails, and its check is passed over.
        FailWithLibraryReason(closing->checking.index, reason);
        return;
    }
    if (!slot)
        return;
    slot->running = false;
    FailWithLibraryReason(slot->file.index, reason);
    Reporting.Settle(slot->file.index);
    FileEnded();
}

void ConversionRun::FileEnded()
{
    if (AskingAbort)
        ContinueAfterQuestion = true;
    else if (!CloseWait.isActive() && !Closed)
        StartFiles();
}

bool ConversionRun::CloseQuery()
{
    if (Finishing)
        return true;
    if (AskingAbort)
        return false;
    Aborted = true;
    if (StartedCount == 0)
        return true;

    for (int player = 0; player < Slots.Count(); ++player)
        if (Slots[player].running)
            IgnoringLibraryErrors([&] { Slots[player].player->Pause(); });
    AskingAbort = true;
    const int answer = View.AskAbort();
    AskingAbort = false;

    if (answer == msgbox::mrYes) {
        for (TFileParam* entry : RunList) {
            if (entry->State == fsConverting || entry->State == fsDone) {
                entry->State = fsAbortDeleted;
                View.ShowEntryState(*entry);
                DeletePending = true;
            }
        }
        return true;
    }
    if (answer == msgbox::mrNo) {
        // Only files cut off in the middle are aborted; a finished or failed one keeps its state.
        for (int player = 0; player < Slots.Count(); ++player) {
            const Slot& slot = Slots[player];
            TFileParam* entry = slot.running ? RunList[size_t(slot.file.index)] : nullptr;
            if (entry && entry->State == fsConverting) {
                entry->State = fsAborted;
                View.ShowEntryState(*entry);
            }
        }
        return true;
    }

    Aborted = false;
    for (int player = 0; player < Slots.Count(); ++player) {
        Slot& slot = Slots[player];
        if (!slot.running)
            continue;
        try {
            slot.player->Play();
        } catch (const XaudioError& error) {
            NotifyError(QString::fromUtf8(error.what()), player, slot.file.token);
        }
    }
    if (ContinueAfterQuestion) {
        ContinueAfterQuestion = false;
        StartFiles();
    }
    return false;
}

// Marks the run as over, so that CloseQuery agrees without asking.
void ConversionRun::Finish()
{
    Aborted = false;
    Finishing = true;
}

void ConversionRun::Close()
{
    if (CloseWait.isActive() || Closed)
        return;
    ContinueAfterQuestion = false;
    NothingMore = true;
    for (int player = 0; player < Slots.Count(); ++player) {
        Slot& slot = Slots[player];
        slot.running = false;
        ConversionPlayer& library = *slot.player;
        // What the close causes is told apart from the files' events, also on a player that had
        // no file in this run.
        quint32 token = 0;
        IgnoringLibraryErrors([&] { token = library.BeginFile(); });
        IgnoringLibraryErrors([&library] { library.Stop(); });
        IgnoringLibraryErrors([&library] { library.InputClose(); });
        IgnoringLibraryErrors([&] {
            library.OutputClose();
            slot.closing = true;
            slot.closeToken = token;
        });
    }
    SettleAll();
    CloseWait.start();
    if (!Slots.AnyClosing())
        OutputsClosed();
}

void ConversionRun::OutputsClosed()
{
    if (Closed)
        return;
    Closed = true;
    CloseWait.stop();
    // Every entry is told now, also a file whose check waited for an output that never closed.
    for (int32_t index = 0; index < RunCount; ++index)
        Reporting.Settle(index);
    DeleteMarkedFiles();
    if (OnClosed)
        OnClosed();
}

void ConversionRun::DeleteMarkedFiles()
{
    if (!DeletePending)
        return;
    DeletePending = false;
    for (const TFileParam* entry : RunList) {
        const QFileInfo wave(entry->WaveFile);
        if (entry->State == fsAbortDeleted && wave.exists() && !wave.isDir() && !QFile::remove(entry->WaveFile))
            Report.AddError("Can't delete the converted wave files: " + entry->WaveFile);
    }
}
