#include "conversion/ConversionRun.h"

#include "conversion/ErrorReport.h"
#include "conversion/WaveVerification.h"
#include "ui/ModalResult.h"
#include "xaudio/XaudioPlayer.h"

#include "files/FileNames.h"
#include "files/ReplacingFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// A file in the sense of the overwrite question: folders don't count.
bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Library calls whose failure changes nothing for the run (closing down, pausing).
template <typename Call>
void IgnoringLibraryErrors(Call call)
{
    try {
        call();
    } catch (const XaudioError&) {
    }
}

// The report's line for a file the library failed, with the library's reason after it.
QString DecoderErrorLine(const TFileParam& entry, QString reason)
{
    const QString line = "decoder error : " + entry.FullPath;
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return reason.isEmpty() ? line : line + " (" + reason + ")";
}

} // namespace

int ProgressPosition(quint32 offset, quint32 range, int span)
{
    if (range == 0)
        return 0;
    const qint64 position = qint64(offset) * span / range;
    return int(std::min<qint64>(position, span));
}

ConversionRun::ConversionRun(ConversionPlayer& player, ConversionView& view, ErrorReport& report, bool& overwritePrompt)
    : ConversionRun(std::vector<ConversionPlayer*>{&player}, view, report, overwritePrompt)
{
}

ConversionRun::ConversionRun(std::vector<ConversionPlayer*> players, ConversionView& view, ErrorReport& report,
                             bool& overwritePrompt, RunOptions options)
    : View(view)
    , Report(report)
    , OverwritePrompt(overwritePrompt)
    , Options(options)
{
    for (ConversionPlayer* player : players)
        Slots.push_back(Slot{player});
}

bool ConversionRun::IsFileRunning() const
{
    return std::any_of(Slots.begin(), Slots.end(), [](const Slot& slot) { return slot.running; });
}

void ConversionRun::StartRun()
{
    Aborted = false;
    Finishing = false;
    DeletePending = false;
    StartedCount = 0;
    DoneCount = 0;
    Report.ClearErrors();
    RunCount = int32_t(RunList.size());
    NextIndex = 0;
    CurrentIndex = -1;
    LastAnswer = 0;
    for (Slot& slot : Slots)
        slot = Slot{slot.player};
    NothingMore = false;
    CloseScheduled = false;
    AskingAbort = false;
    ContinueAfterQuestion = false;
    OutputClosing = false;
    PendingLines.assign(RunList.size(), {});
    Settled.assign(RunList.size(), NotSettled);
    EntrySeconds.assign(RunList.size(), 0.0);
    SettledCount = 0;
    ConsideredCount = 0;
    SecondsWritten = 0;
    WrittenWaves.clear();
    StartFiles();
}

void ConversionRun::StartFiles()
{
    for (size_t player = 0; player < Slots.size() && !NothingMore; ++player) {
        int result = srStarted;
        // A start that fails leaves the player free for the next entry.
        while (!Busy(Slots[player]) && !NothingMore) {
            result = StartNextFile(int(player));
            if (result == srNothingStarted)
                NothingMore = true;
        }
    }
    if (NothingMore && !CloseScheduled && std::all_of(Slots.begin(), Slots.end(), Idle)) {
        CloseScheduled = true;
        SettleAll(); // skipped or never started after a cancel
        View.ScheduleClose();
    }
}

int ConversionRun::StartNextFile(int player)
{
    Slot& slot = Slots.at(size_t(player));
    bool ownSource = false;
    const TFileParam* writtenFrom = nullptr;
    while (NextIndex < RunCount) {
        const TFileParam& entry = *RunList[size_t(NextIndex)];
        // What a killed writer left of this wave file goes, whatever becomes of the file.
        ReplacingFile::RemoveStale(files::nativePath(entry.WaveFile));
        View.ShowFile(entry, NextIndex + 1, RunCount);
        ConsideredCount = std::max(ConsideredCount, NextIndex + 1);
        // Whatever the overwrite rule, a run never writes over a wave file it has written itself.
        const auto written = WrittenWaves.find(files::pathKey(entry.WaveFile));
        if (written != WrittenWaves.end()) {
            writtenFrom = written->second;
            break;
        }
        if (!FileExists(entry.WaveFile))
            break;
        // Decoding a file onto itself would destroy it while it is read (also through a link).
        if (files::sameFile(entry.WaveFile, entry.FullPath)) {
            ownSource = true;
            break;
        }
        if (!OverwritePrompt)
            break;
        const int answer = AskOverwrite(entry.WaveFile);
        LastAnswer = answer;
        if (answer == msgbox::mrCancel)
            return srNothingStarted;
        if (answer == msgbox::mrYes || answer == msgbox::mrYesToAll)
            break;
        ++NextIndex;
        Settle(NextIndex - 1); // skipped
    }
    if (NextIndex >= RunCount)
        return srNothingStarted;

    ++StartedCount;
    TFileParam& entry = *RunList[size_t(NextIndex)];
    int result = srStarted;
    if (writtenFrom) {
        Fail(entry, " '" + entry.WaveFile + "' is the wave file of '" + writtenFrom->FullPath + "' in this run, '"
                        + entry.FullPath + "' can not be converted to it!");
        result = srCantWrite;
    } else if (ownSource) {
        Fail(entry, " '" + entry.WaveFile + "' is the MPEG file itself, it can not be overwritten!");
        result = srCantWrite;
    } else if (!CanWriteFile(entry.WaveFile)) {
        Fail(entry, " '" + entry.WaveFile
                        + "' can not be create, please checks whether the file in uses by other applications!");
        result = srCantWrite;
    } else {
        try {
            slot.player->OutputOpen("wav:" + entry.WaveFile, Options.tags);
            slot.player->InputOpen(entry.FullPath);
            if (Options.playAtOnce)
                slot.player->Play();
            WrittenWaves.emplace(files::pathKey(entry.WaveFile), &entry);
            entry.State = fsConverting;
            slot.index = NextIndex;
            slot.running = true;
            slot.inputOpened = false;
            slot.frames = 0;
            slot.blockAlign = 0;
        } catch (const XaudioError& error) {
            Fail(entry, DecoderErrorLine(entry, QString::fromUtf8(error.what())));
            result = srDecoderError;
        }
    }
    CurrentIndex = NextIndex;
    ++NextIndex;
    if (result != srStarted)
        Settle(CurrentIndex);
    return result;
}

int ConversionRun::AskOverwrite(const QString& waveFile)
{
    if (LastAnswer == msgbox::mrYesToAll || LastAnswer == msgbox::mrNoToAll)
        return LastAnswer;
    const OverwriteReply reply = View.AskOverwrite(waveFile);
    OverwritePrompt = !reply.alwaysOverwrite;
    return reply.answer;
}

bool ConversionRun::CanWriteFile(const QString& path)
{
    // Another writer of this wave file (a second run, say) holds it until it has closed it; so
    // does another program that has it locked.
    if (ReplacingFile::InUse(files::nativePath(path)))
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    if (!info.isFile())
        return true; // a device or a pipe (standard output) has nothing to keep: the output tells
    // Append: the test must not truncate what is there.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void ConversionRun::Fail(TFileParam& entry, const QString& line)
{
    const auto index = std::find(RunList.begin(), RunList.end(), &entry) - RunList.begin();
    if (size_t(index) < Settled.size() && Settled[size_t(index)] == NotSettled)
        PendingLines[size_t(index)] << line;
    else
        Report.AddError(line);
    entry.State = fsError;
}

void ConversionRun::Settle(int32_t index)
{
    if (index < 0 || size_t(index) >= Settled.size() || Settled[size_t(index)])
        return;
    // Entries never come to (after a cancel or an abort) are not told to the face.
    Settled[size_t(index)] = index < ConsideredCount ? Told : Silent;
    while (SettledCount < RunCount && Settled[size_t(SettledCount)]) {
        for (const QString& line : PendingLines[size_t(SettledCount)])
            Report.AddError(line);
        PendingLines[size_t(SettledCount)].clear();
        if (Settled[size_t(SettledCount)] == Told)
            View.EntrySettled(*RunList[size_t(SettledCount)], SettledCount + 1, RunCount);
        // Added up in row order, the total is the same whatever order the files ended in.
        SecondsWritten += EntrySeconds[size_t(SettledCount)];
        ++SettledCount;
    }
}

void ConversionRun::SettleAll()
{
    // A file being checked is settled by its check.
    for (int32_t index = 0; index < RunCount; ++index)
        if (std::none_of(Slots.begin(), Slots.end(), [index](const Slot& slot) { return slot.checkIndex == index; }))
            Settle(index);
}

void ConversionRun::SettleRemaining()
{
    for (int32_t index = 0; index < RunCount; ++index)
        Settle(index);
}

ConversionRun::Slot* ConversionRun::SlotAt(int player)
{
    return player >= 0 && size_t(player) < Slots.size() ? &Slots[size_t(player)] : nullptr;
}

TFileParam* ConversionRun::EntryOf(const Slot& slot) const
{
    if (slot.index < 0 || slot.index >= RunCount || size_t(slot.index) >= RunList.size())
        return nullptr;
    return RunList[size_t(slot.index)];
}

void ConversionRun::NotifyPlayerState(int state, int player)
{
    Slot* slot = SlotAt(player);
    if (!slot)
        return;
    switch (state) {
    case XA_PLAYER_STOPPED: View.ShowPlayerState(QStringLiteral("STOPPED")); break;
    case XA_PLAYER_PLAYING: View.ShowPlayerState(QStringLiteral("Converting in progress")); break;
    case XA_PLAYER_PAUSED: View.ShowPlayerState(QStringLiteral("Stop")); break;
    case XA_PLAYER_EOF:
        // Only the file being converted can end, once its input is open; a late end of a file that
        // failed or was closed comes before the next file's input opens.
        if (!slot->running || !slot->inputOpened)
            return;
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
            ++slot.closesAsked;
            slot.checkIndex = slot.index;
            slot.checkFrames = slot.frames;
            slot.checkBlockAlign = slot.blockAlign;
        } catch (const XaudioError& error) {
            if (TFileParam* entry = EntryOf(slot))
                Fail(*entry, DecoderErrorLine(*entry, QString::fromUtf8(error.what())));
            Settle(slot.index);
        }
        FileEnded();
        return;
    }
    if (TFileParam* entry = EntryOf(slot))
        entry->State = fsDone;
    ++DoneCount;
    Settle(slot.index);
    FileEnded();
}

void ConversionRun::CheckOutput(Slot& slot, const ClosedWave& closed)
{
    const int32_t index = slot.checkIndex;
    slot.checkIndex = -1;
    TFileParam* entry = index >= 0 && index < RunCount ? RunList[size_t(index)] : nullptr;
    if (!entry || entry->State != fsConverting)
        return; // failed meanwhile, or marked by an abort
    QString failure;
    if (!closed.failure.isEmpty()) {
        Fail(*entry, DecoderErrorLine(*entry, closed.failure));
    } else if (const auto verified =
                   VerifyWaveFile(entry->WaveFile, closed, slot.checkFrames, slot.checkBlockAlign, failure)) {
        entry->State = fsDone;
        ++DoneCount;
        EntrySeconds[size_t(index)] = verified->seconds;
    } else {
        Fail(*entry, failure);
    }
    Settle(index);
}

void ConversionRun::NotifyInputState(int state, int player)
{
    Slot* slot = SlotAt(player);
    if (state != XA_INPUT_OPENED || !slot || !slot->running)
        return;
    slot->inputOpened = true;
    // While the abort question is open the player stays paused; Cancel resumes it.
    if (AskingAbort || Options.playAtOnce)
        return;
    try {
        slot->player->Play();
    } catch (const XaudioError& error) {
        NotifyError(QString::fromUtf8(error.what()), player);
    }
}

void ConversionRun::NotifyInputPosition(quint32 offset, quint32 range, int player)
{
    const Slot* slot = SlotAt(player);
    if (!slot || !slot->running || !slot->inputOpened)
        return;
    if (const TFileParam* entry = EntryOf(*slot))
        View.ShowFileProgress(*entry, offset, range);
}

void ConversionRun::NotifyInputDecoded(quint64 frames, quint32 blockAlign, int player)
{
    Slot* slot = SlotAt(player);
    if (!slot || !slot->running)
        return;
    slot->frames = frames;
    slot->blockAlign = blockAlign;
}

void ConversionRun::NotifyOutputState(int state, int player, const ClosedWave& closed)
{
    Slot* slot = SlotAt(player);
    if (state != XA_OUTPUT_CLOSED || !slot)
        return;
    // The library tells of closes in the order they were asked: the first is the checked file's.
    if (slot->closesAsked > 0)
        --slot->closesAsked;
    if (slot->checkIndex >= 0) {
        CheckOutput(*slot, closed);
        if (!slot->closing)
            FileEnded();
    }
    if (slot->closesAsked == 0)
        slot->closing = false;
    if (std::any_of(Slots.begin(), Slots.end(), [](const Slot& s) { return s.closing; }))
        return;
    OutputClosing = false;
    DeleteMarkedFiles();
}

void ConversionRun::NotifyError(const QString& reason, int player)
{
    Slot* slot = SlotAt(player);
    if (!slot || !slot->running)
        return;
    slot->running = false;
    if (TFileParam* entry = EntryOf(*slot))
        Fail(*entry, DecoderErrorLine(*entry, reason));
    Settle(slot->index);
    FileEnded();
}

void ConversionRun::FileEnded()
{
    if (AskingAbort)
        ContinueAfterQuestion = true;
    else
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

    for (Slot& slot : Slots)
        if (slot.running)
            IgnoringLibraryErrors([&slot] { slot.player->Pause(); });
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
        for (const Slot& slot : Slots) {
            TFileParam* entry = EntryOf(slot);
            if (entry && Busy(slot) && entry->State == fsConverting) {
                entry->State = fsAborted;
                View.ShowEntryState(*entry);
            }
        }
        return true;
    }

    Aborted = false;
    for (int player = 0; player < int(Slots.size()); ++player) {
        Slot& slot = Slots[size_t(player)];
        if (!slot.running)
            continue;
        try {
            slot.player->Play();
        } catch (const XaudioError& error) {
            NotifyError(QString::fromUtf8(error.what()), player);
        }
    }
    if (ContinueAfterQuestion) {
        ContinueAfterQuestion = false;
        StartFiles();
    }
    return false;
}

void ConversionRun::Finish()
{
    Aborted = false;
    Finishing = true;
}

void ConversionRun::Close()
{
    ContinueAfterQuestion = false;
    NothingMore = true;
    for (Slot& slot : Slots) {
        slot.running = false;
        ConversionPlayer& player = *slot.player;
        IgnoringLibraryErrors([&player] { player.Stop(); });
        IgnoringLibraryErrors([&player] { player.InputClose(); });
        IgnoringLibraryErrors([&] {
            player.OutputClose();
            ++slot.closesAsked;
            slot.closing = true;
            OutputClosing = true;
        });
    }
    SettleAll();
}
void ConversionRun::DeleteMarkedFiles()
{
    if (!DeletePending)
        return;
    DeletePending = false;
    for (const TFileParam* entry : RunList) {
        if (entry->State == fsAbortDeleted && FileExists(entry->WaveFile) && !QFile::remove(entry->WaveFile))
            Report.AddError("Can't delete the converted wave files: " + entry->WaveFile);
    }
}
