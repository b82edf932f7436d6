#include "conversion/ConversionRun.h"

#include "conversion/ErrorReport.h"
#include "ui/ModalResult.h"
#include "xaudio/XaudioPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/file.h>
#endif

namespace {

// A file in the sense of the overwrite question: folders don't count.
bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

// Decoding a file onto itself would destroy it while it is read.
bool IsSameFile(const QString& a, const QString& b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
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

} // namespace

int ProgressPosition(quint32 offset, quint32 range, int span)
{
    if (range == 0)
        return 0;
    const qint64 position = qint64(offset) * span / range;
    return int(std::min<qint64>(position, span));
}

ConversionRun::ConversionRun(ConversionPlayer& player, ConversionView& view, ErrorReport& report,
                             bool& overwritePrompt)
    : player(player), view(view), report(report), overwritePrompt(overwritePrompt)
{
}

void ConversionRun::StartRun()
{
    Aborted = false;
    Finishing = false;
    DeletePending = false;
    StartedCount = 0;
    DoneCount = 0;
    report.ClearErrors();
    RunCount = int32_t(RunList.size());
    NextIndex = 0;
    CurrentIndex = -1;
    LastAnswer = 0;
    FileRunning = false;
    AskingAbort = false;
    ContinueAfterQuestion = false;
    OutputClosing = false;
    StartFiles();
}

void ConversionRun::StartFiles()
{
    int result;
    do
        result = StartNextFile();
    while (result == srCantWrite || result == srDecoderError);
    if (result == srNothingStarted)
        view.ScheduleClose();
}

int ConversionRun::StartNextFile()
{
    bool ownSource = false;
    while (NextIndex < RunCount) {
        const TFileParam& entry = *RunList[size_t(NextIndex)];
        view.ShowFile(entry, NextIndex + 1, RunCount);
        if (!FileExists(entry.WaveFile))
            break;
        if (IsSameFile(entry.WaveFile, entry.FullPath)) {
            ownSource = true;
            break;
        }
        if (!overwritePrompt)
            break;
        const int answer = AskOverwrite(entry.WaveFile);
        LastAnswer = answer;
        if (answer == msgbox::mrCancel)
            return srNothingStarted;
        if (answer == msgbox::mrYes || answer == msgbox::mrYesToAll)
            break;
        ++NextIndex;
    }
    if (NextIndex >= RunCount)
        return srNothingStarted;

    ++StartedCount;
    TFileParam& entry = *RunList[size_t(NextIndex)];
    int result = srStarted;
    if (ownSource) {
        Fail(entry, " '" + entry.WaveFile + "' is the MPEG file itself, it can not be overwritten!");
        result = srCantWrite;
    } else if (!CanWriteFile(entry.WaveFile)) {
        Fail(entry, " '" + entry.WaveFile +
                        "' can not be create, please checks whether the file in uses by other applications!");
        result = srCantWrite;
    } else {
        try {
            player.OutputOpen("wav:" + entry.WaveFile);
            player.InputOpen(entry.FullPath);
            entry.State = fsConverting;
            FileRunning = true;
            InputOpened = false;
        } catch (const XaudioError&) {
            Fail(entry, "decoder error : " + entry.FullPath);
            result = srDecoderError;
        }
    }
    CurrentIndex = NextIndex;
    ++NextIndex;
    return result;
}

int ConversionRun::AskOverwrite(const QString& waveFile)
{
    if (LastAnswer == msgbox::mrYesToAll || LastAnswer == msgbox::mrNoToAll)
        return LastAnswer;
    const OverwriteReply reply = view.AskOverwrite(waveFile);
    overwritePrompt = !reply.alwaysOverwrite;
    return reply.answer;
}

bool ConversionRun::CanWriteFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    // Append: the test must not truncate what is there.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
#ifdef Q_OS_UNIX
    // Another program holding a lock on it is using it; our lock goes with the close.
    return flock(file.handle(), LOCK_EX | LOCK_NB) == 0;
#else
    return true;
#endif
}

void ConversionRun::Fail(TFileParam& entry, const QString& line)
{
    report.AddError(line);
    entry.State = fsError;
}

TFileParam* ConversionRun::CurrentEntry() const
{
    if (CurrentIndex < 0 || CurrentIndex >= RunCount || size_t(CurrentIndex) >= RunList.size())
        return nullptr;
    return RunList[size_t(CurrentIndex)];
}

void ConversionRun::NotifyPlayerState(int state)
{
    switch (state) {
    case XA_PLAYER_STOPPED:
        view.ShowPlayerState(QStringLiteral("STOPPED"));
        break;
    case XA_PLAYER_PLAYING:
        view.ShowPlayerState(QStringLiteral("Converting in progress"));
        break;
    case XA_PLAYER_PAUSED:
        view.ShowPlayerState(QStringLiteral("Stop"));
        break;
    case XA_PLAYER_EOF:
        // Only the file being converted can end, once its input is open; a late end of a file that
        // failed or was closed comes before the next file's input opens.
        if (!FileRunning || !InputOpened)
            return;
        FileRunning = false;
        if (TFileParam* entry = CurrentEntry())
            entry->State = fsDone;
        ++DoneCount;
        view.ShowPlayerState(QStringLiteral("EOF"));
        CurrentFileEnded();
        break;
    default:
        break;
    }
}

void ConversionRun::NotifyInputState(int state)
{
    if (state != XA_INPUT_OPENED || !FileRunning)
        return;
    InputOpened = true;
    // While the abort question is open the player stays paused; Cancel resumes it.
    if (AskingAbort)
        return;
    try {
        player.Play();
    } catch (const XaudioError&) {
        NotifyError();
    }
}

void ConversionRun::NotifyInputPosition(quint32 offset, quint32 range)
{
    if (FileRunning && InputOpened)
        view.ShowProgress(offset, range);
}

void ConversionRun::NotifyOutputState(int state)
{
    if (state != XA_OUTPUT_CLOSED)
        return;
    OutputClosing = false;
    DeleteMarkedFiles();
}

void ConversionRun::NotifyError()
{
    if (!FileRunning)
        return;
    FileRunning = false;
    if (TFileParam* entry = CurrentEntry())
        Fail(*entry, "decoder error : " + entry->FullPath);
    CurrentFileEnded();
}

void ConversionRun::CurrentFileEnded()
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

    if (FileRunning)
        IgnoringLibraryErrors([this] { player.Pause(); });
    AskingAbort = true;
    const int answer = view.AskAbort();
    AskingAbort = false;

    if (answer == msgbox::mrYes) {
        for (TFileParam* entry : RunList) {
            if (entry->State == fsConverting || entry->State == fsDone) {
                entry->State = fsAbortDeleted;
                view.ShowEntryState(*entry);
                DeletePending = true;
            }
        }
        return true;
    }
    if (answer == msgbox::mrNo) {
        // Only a file cut off in the middle is aborted; a finished or failed one keeps its state.
        TFileParam* entry = CurrentEntry();
        if (entry && entry->State == fsConverting) {
            entry->State = fsAborted;
            view.ShowEntryState(*entry);
        }
        return true;
    }

    Aborted = false;
    if (FileRunning) {
        try {
            player.Play();
        } catch (const XaudioError&) {
            NotifyError();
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
    FileRunning = false;
    ContinueAfterQuestion = false;
    IgnoringLibraryErrors([this] { player.Stop(); });
    IgnoringLibraryErrors([this] { player.InputClose(); });
    IgnoringLibraryErrors([this] {
        player.OutputClose();
        OutputClosing = true;
    });
}

void ConversionRun::DeleteMarkedFiles()
{
    if (!DeletePending)
        return;
    DeletePending = false;
    for (const TFileParam* entry : RunList) {
        if (entry->State == fsAbortDeleted && FileExists(entry->WaveFile) && !QFile::remove(entry->WaveFile))
            report.AddError("Can't delete the converted wave files: " + entry->WaveFile);
    }
}
