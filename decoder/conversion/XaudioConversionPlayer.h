#pragma once
// The decoding library's player component as the conversion run uses it.

#include "conversion/ConversionRun.h"
#include "xaudio/XaudioPlayer.h"

class XaudioConversionPlayer : public ConversionPlayer {
public:
    explicit XaudioConversionPlayer(TXaudioPlayer& player) : player(player) {}

    void OutputOpen(const QString& name) override { player.OutputOpen(name); }
    void InputOpen(const QString& name) override { player.InputOpen(name); }
    void Play() override { player.Play(); }
    void Pause() override { player.Pause(); }
    void Stop() override { player.Stop(); }
    void InputClose() override { player.InputClose(); }
    void OutputClose() override { player.OutputClose(); }

private:
    TXaudioPlayer& player;
};
