#pragma once
// One playback of the playback window: opens the entries of its play list in the decoding library,
// plays each once its input has opened, follows the library's events and tells its face (the
// window) what to show. The face shows and closes; the playback decides. Everything runs on the
// thread that receives the library's events.

#include "filelist/FileParam.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

// The library calls a playback makes. Each throws XaudioError while the library can't be used.
class PlaybackPlayer {
public:
    virtual ~PlaybackPlayer() = default;
    virtual void InputOpen(const QString& name) = 0;
    virtual void InputSeek(quint32 offset, quint32 range) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void OutputReset() = 0;
};

class PlaybackView {
public:
    virtual ~PlaybackView() = default;
    virtual void ShowPath(const QString& path) = 0;
    virtual void ShowState(const QString& text) = 0;
    virtual void ShowTimecode(const QString& text) = 0;
    virtual void ShowDuration(const QString& text) = 0;
    virtual void ShowStreamParameters(const QString& text) = 0;
    // The failure in an error box over the face.
    virtual void ShowFailure(const QString& text) = 0;
    // The face is on screen: a playback plays and reports only then.
    virtual bool IsShown() const = 0;
    virtual void Close() = 0;
    // Runs `step` once the face's event loop turns again (a box then waits until the face is up).
    virtual void Later(std::function<void()> step) = 0;
};

class PlaybackRun {
public:
    PlaybackRun(PlaybackPlayer& player, PlaybackView& view);

    // The texts before anything is played.
    void ResetTexts();
    // Starts the first entry of `playList` (the entries are not owned).
    void StartPlayback(const QList<TFileParam*>& playList);

    // The library's events.
    void NotifyPlayerState(int state);
    void NotifyInputState(int state);
    void NotifyInputTimecode(quint8 hours, quint8 minutes, quint8 seconds);
    // The duration shown is the entry's play time, as the list shows it; an unreadable entry's is the
    // library's.
    void NotifyStreamDuration(quint32 duration);
    void NotifyStreamParameters(quint32 frequency, qint16 bitrate, quint8 channels);
    void NotifyError(const QString& text);

    // The face has closed: the library stops and gives the sound device back (there is nothing to
    // stop while it can't be used).
    void Close();
    // The face goes: the library's output lets go of what it holds.
    void Release();

private:
    // Shows the failure in the state text and, once per playback while the face is up, in a box.
    void ReportFailure(const QString& text);

    PlaybackPlayer& Player;
    PlaybackView& View;
    QList<TFileParam*> PlayList;
    int32_t PlayCount = 0;
    int32_t PlayIndex = 0;
    bool FailureReported = false;
    bool InputPending = false; // InputOpen sent, its answer not yet come
};
