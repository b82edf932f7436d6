#pragma once
// The decoding library as a conversion run sees it: the calls the run makes on one player, and
// the events that come back, each tied to the file it belongs to.

#include "conversion/WaveVerification.h"

#include <QString>
#include <QtGlobal>

// Where a player's events go: the run. `player` is the player's index in the run; `file` is the
// token that BeginFile gave the file the event belongs to, so that a late event of a file that has
// ended is never taken for the next file of that player.
class ConversionEvents {
public:
    virtual ~ConversionEvents() = default;
    virtual void NotifyPlayerState(int state, int player, quint32 file) = 0;
    virtual void NotifyInputState(int state, int player, quint32 file) = 0;
    virtual void NotifyInputPosition(quint32 offset, quint32 range, int player, quint32 file) = 0;
    // `closed`: what the library told of the wave file it closed.
    virtual void NotifyOutputState(int state, int player, quint32 file, const ClosedWave& closed) = 0;
    // The library could not open or decode the file (or create or finish its wave file), for
    // `reason` (its words; none when it gave none).
    virtual void NotifyError(const QString& reason, int player, quint32 file) = 0;
    // The file's input has ended, having given its output `frames` sample frames of `blockAlign` bytes.
    virtual void NotifyInputDecoded(quint64 frames, quint32 blockAlign, int player, quint32 file) = 0;
};

// The library calls a run makes. Each throws XaudioError while the library can't be used.
class ConversionPlayer {
public:
    virtual ~ConversionPlayer() = default;
    // The player's events go to `events` from now on, as those of player `index`; nowhere while null.
    virtual void NotifyTo(ConversionEvents* events, int index) = 0;
    // What the run sends from now on is for a new file: its token, never given before by this player.
    virtual quint32 BeginFile() = 0;
    // `tags`: a wave file carries its input's tags.
    virtual void OutputOpen(const QString& name, bool tags) = 0;
    virtual void InputOpen(const QString& name) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual void InputClose() = 0;
    virtual void OutputClose() = 0;
};
