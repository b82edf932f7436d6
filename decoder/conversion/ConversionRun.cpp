#include "conversion/ConversionRun.h"

#include "conversion/ErrorReport.h"
#include "ui/ModalResult.h"
#include "xaudio/XaudioPlayer.h"

#include "files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

namespace {

// A file in the sense of the overwrite question: folders don't count.
bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

std::string NativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Decoding a file onto itself would destroy it while it is read: the same file also through a
// symbolic or a hard link.
bool IsSameFile(const QString& a, const QString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(NativePath(a), NativePath(b), error);
}

// What tells two wave paths of a run apart: the path with its links followed, as far as it exists.
QString WaveFileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString file = info.canonicalFilePath();
    if (!file.isEmpty())
        return file;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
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

ConversionRun::ConversionRun(ConversionPlayer& player, ConversionView& view, ErrorReport& report,
                             bool& overwritePrompt)
    : Player(player), View(view), Report(report), OverwritePrompt(overwritePrompt)
{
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
    FileRunning = false;
    AskingAbort = false;
    ContinueAfterQuestion = false;
    OutputClosing = false;
    WrittenWaves.clear();
    StartFiles();
}

void ConversionRun::StartFiles()
{
    int result;
    do
        result = StartNextFile();
    while (result == srCantWrite || result == srDecoderError);
    if (result == srNothingStarted)
        View.ScheduleClose();
}

int ConversionRun::StartNextFile()
{
    bool ownSource = false;
    const TFileParam* writtenFrom = nullptr;
    while (NextIndex < RunCount) {
        const TFileParam& entry = *RunList[size_t(NextIndex)];
        View.ShowFile(entry, NextIndex + 1, RunCount);
        // Whatever the overwrite rule, a run never writes over a wave file it has written itself.
        const auto written = WrittenWaves.find(WaveFileKey(entry.WaveFile));
        if (written != WrittenWaves.end()) {
            writtenFrom = written->second;
            break;
        }
        if (!FileExists(entry.WaveFile))
            break;
        if (IsSameFile(entry.WaveFile, entry.FullPath)) {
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
    }
    if (NextIndex >= RunCount)
        return srNothingStarted;

    ++StartedCount;
    TFileParam& entry = *RunList[size_t(NextIndex)];
    int result = srStarted;
    if (writtenFrom) {
        Fail(entry, " '" + entry.WaveFile + "' is the wave file of '" + writtenFrom->FullPath +
                        "' in this run, '" + entry.FullPath + "' can not be converted to it!");
        result = srCantWrite;
    } else if (ownSource) {
        Fail(entry, " '" + entry.WaveFile + "' is the MPEG file itself, it can not be overwritten!");
        result = srCantWrite;
    } else if (!CanWriteFile(entry.WaveFile)) {
        Fail(entry, " '" + entry.WaveFile +
                        "' can not be create, please checks whether the file in uses by other applications!");
        result = srCantWrite;
    } else {
        try {
            Player.OutputOpen("wav:" + entry.WaveFile);
            Player.InputOpen(entry.FullPath);
            WrittenWaves.emplace(WaveFileKey(entry.WaveFile), &entry);
            entry.State = fsConverting;
            FileRunning = true;
            InputOpened = false;
        } catch (const XaudioError& error) {
            Fail(entry, DecoderErrorLine(entry, QString::fromUtf8(error.what())));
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
    const OverwriteReply reply = View.AskOverwrite(waveFile);
    OverwritePrompt = !reply.alwaysOverwrite;
    return reply.answer;
}

bool ConversionRun::CanWriteFile(const QString& path)
{
    // Another writer of this wave file (a second run, say) holds it until it has closed it; so
    // does another program that has it locked.
    if (ReplacingFile::InUse(NativePath(path)))
        return false;
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    // Append: the test must not truncate what is there.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

void ConversionRun::Fail(TFileParam& entry, const QString& line)
{
    Report.AddError(line);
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
        View.ShowPlayerState(QStringLiteral("STOPPED"));
        break;
    case XA_PLAYER_PLAYING:
        View.ShowPlayerState(QStringLiteral("Converting in progress"));
        break;
    case XA_PLAYER_PAUSED:
        View.ShowPlayerState(QStringLiteral("Stop"));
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
        View.ShowPlayerState(QStringLiteral("EOF"));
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
        Player.Play();
    } catch (const XaudioError& error) {
        NotifyError(QString::fromUtf8(error.what()));
    }
}

void ConversionRun::NotifyInputPosition(quint32 offset, quint32 range)
{
    if (FileRunning && InputOpened)
        View.ShowProgress(offset, range);
}

void ConversionRun::NotifyOutputState(int state)
{
    if (state != XA_OUTPUT_CLOSED)
        return;
    OutputClosing = false;
    DeleteMarkedFiles();
}

void ConversionRun::NotifyError(const QString& reason)
{
    if (!FileRunning)
        return;
    FileRunning = false;
    if (TFileParam* entry = CurrentEntry())
        Fail(*entry, DecoderErrorLine(*entry, reason));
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
        IgnoringLibraryErrors([this] { Player.Pause(); });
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
        // Only a file cut off in the middle is aborted; a finished or failed one keeps its state.
        TFileParam* entry = CurrentEntry();
        if (entry && entry->State == fsConverting) {
            entry->State = fsAborted;
            View.ShowEntryState(*entry);
        }
        return true;
    }

    Aborted = false;
    if (FileRunning) {
        try {
            Player.Play();
        } catch (const XaudioError& error) {
            NotifyError(QString::fromUtf8(error.what()));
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
    IgnoringLibraryErrors([this] { Player.Stop(); });
    IgnoringLibraryErrors([this] { Player.InputClose(); });
    IgnoringLibraryErrors([this] {
        Player.OutputClose();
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
            Report.AddError("Can't delete the converted wave files: " + entry->WaveFile);
    }
}
