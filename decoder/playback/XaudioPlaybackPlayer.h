/*
 * Forwards each call of the playback's player interface unchanged to the library component, so an
 * exception thrown there reaches the playback.
 */
#pragma once
// The decoding library's player component as a playback uses it.

#include "playback/PlaybackRun.h"
#include "xaudio/XaudioPlayer.h"

class XaudioPlaybackPlayer : public PlaybackPlayer {
public:
    explicit XaudioPlaybackPlayer(TXaudioPlayer& player)
        : Player(player)
    {
    }

    void InputOpen(const QString& name) override { Player.InputOpen(name); }
    void InputSeek(quint32 offset, quint32 range) override { Player.InputSeek(offset, range); }
    void Play() override { Player.Play(); }
    void Stop() override { Player.Stop(); }
    void OutputReset() override { Player.OutputReset(); }

private:
    // Not owned: the component must outlive this adapter.
    TXaudioPlayer& Player;
};
