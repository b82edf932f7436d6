#include "playback/PlaybackRun.h"

#include "playback/PlaybackTexts.h"
#include "xaudio/XaudioPlayer.h"

namespace {

const QString InitialTime = QStringLiteral("00:00:00");

} // namespace

PlaybackRun::PlaybackRun(PlaybackPlayer& player, PlaybackView& view)
    : Player(player)
    , View(view)
{
}

void PlaybackRun::ResetTexts()
{
    View.ShowState(QStringLiteral("READY"));
    View.ShowTimecode(InitialTime);
    View.ShowDuration(InitialTime);
    View.ShowStreamParameters(QStringLiteral("Stream Parameters"));
}

void PlaybackRun::StartPlayback(const QList<TFileParam*>& playList)
{
    // The texts of an earlier playback don't belong to this file.
    ResetTexts();
    FailureReported = false;
    PlayList = playList;
    PlayCount = static_cast<int32_t>(PlayList.size());
    PlayIndex = 0;
    if (PlayCount <= 0)
        return;
    const QString path = PlayList.at(0)->FullPath;
    View.ShowPath(path);
    try {
        Player.InputOpen(path);
        InputPending = true;
    } catch (const XaudioError& error) {
        const QString text = QString::fromUtf8(error.what());
        View.ShowState(QStringLiteral("Error"));
        View.Later([this, text] { ReportFailure(text); });
    }
}

void PlaybackRun::NotifyInputState(int state)
{
    if (state != XA_INPUT_OPENED)
        return;
    InputPending = false;
    // An input that opens after the face was closed is not played.
    if (View.IsShown())
        Player.Play();
}

void PlaybackRun::NotifyPlayerState(int state)
{
    switch (state) {
    case XA_PLAYER_STOPPED:
        // The library answers in order: a report before it has taken this playback's input answers
        // the Stop that closed an earlier playback, and must not close this one.
        if (InputPending)
            break;
        View.ShowState(QStringLiteral("Stopped"));
        if (View.IsShown())
            View.Close();
        break;
    case XA_PLAYER_PLAYING: View.ShowState(QStringLiteral("Playing")); break;
    case XA_PLAYER_PAUSED: View.ShowState(QStringLiteral("Paused")); break;
    case XA_PLAYER_EOF:
        View.ShowState(QStringLiteral("Eof"));
        ++PlayIndex;
        if (PlayIndex < PlayCount) {
            try {
                Player.InputOpen(PlayList.at(PlayIndex)->FullPath);
            } catch (const XaudioError&) {
                // Playback stays at the end of the previous entry.
            }
        }
        // Back to the start, without playing on: the face shows "Eof" until the user stops.
        Player.InputSeek(0, 1);
        break;
    default: break;
    }
}

void PlaybackRun::NotifyInputTimecode(quint8 hours, quint8 minutes, quint8 seconds)
{
    View.ShowTimecode(FormatTimecode(hours, minutes, seconds));
}

void PlaybackRun::NotifyStreamDuration(quint32 duration)
{
    // The play time the list shows, which the reader found: the frames of a Xing header, else the
    // stream's bytes at its bit rate. The library's figure is its own estimate from the first frame's
    // length and a header of any kind, and parts from it: by a second in seven minutes of a constant
    // bit rate without padding in its first frame, by whole files where files were cut together.
    if (PlayIndex >= 0 && PlayIndex < PlayCount && PlayList.at(PlayIndex)->Status == 0)
        duration = PlayList.at(PlayIndex)->Info.Duration;
    View.ShowDuration(FormatDuration(duration));
}

void PlaybackRun::NotifyStreamParameters(quint32 frequency, qint16 bitrate, quint8 channels)
{
    View.ShowStreamParameters(FormatStreamParameters(frequency, bitrate, channels));
}

void PlaybackRun::NotifyError(const QString& text)
{
    InputPending = false; // a refused input is answered with an error
    ReportFailure(text);
}

void PlaybackRun::ReportFailure(const QString& text)
{
    View.ShowState(QStringLiteral("Error"));
    if (FailureReported || !View.IsShown())
        return;
    FailureReported = true;
    View.ShowFailure(text);
}

void PlaybackRun::Close()
{
    try {
        Player.Stop();
        // The sound device is given back at once: the face may stay hidden for a long time.
        Player.OutputReset();
    } catch (const XaudioError&) {
        // The library can't be used: there is nothing to stop, and the face closes all the same.
    }
}

void PlaybackRun::Release()
{
    try {
        Player.OutputReset();
    } catch (const XaudioError&) {
        // Nothing was played.
    }
    PlayList.clear();
}
