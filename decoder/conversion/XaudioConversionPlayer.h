#pragma once
// The decoding library's player component as the conversion run uses it.

#include "conversion/ConversionRun.h"
#include "xaudio/XaudioPlayer.h"

class XaudioConversionPlayer : public ConversionPlayer {
public:
    explicit XaudioConversionPlayer(TXaudioPlayer& player) : player(player) {}

    void OutputOpen(const QString& name, bool tags) override { player.OutputOpen(name, tags); }
    void InputOpen(const QString& name) override { player.InputOpen(name); }
    void Play() override { player.Play(); }
    void Pause() override { player.Pause(); }
    void Stop() override { player.Stop(); }
    void InputClose() override { player.InputClose(); }
    void OutputClose() override { player.OutputClose(); }

private:
    TXaudioPlayer& player;
};

// The library's events, as the player raises them, to the run, as those of its player `slot`.
inline void ConnectRun(TXaudioPlayer& player, ConversionRun& run, int slot = 0)
{
    QObject::connect(&player, &TXaudioPlayer::OnNotifyPlayerState, &player, [&run, slot](int state) { run.NotifyPlayerState(state, slot); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyInputState, &player, [&run, slot](int state) { run.NotifyInputState(state, slot); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyInputPosition, &player,
                     [&run, slot](quint32 offset, quint32 range) { run.NotifyInputPosition(offset, range, slot); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyOutputState, &player, [&run, slot](int state) { run.NotifyOutputState(state, slot); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyError, &player, [&run, slot](const QString& reason) { run.NotifyError(reason, slot); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyInputDecoded, &player,
                     [&run, slot](quint64 frames, quint32 blockAlign) { run.NotifyInputDecoded(frames, blockAlign, slot); });
}
