#pragma once
// The decoding library's player component as the conversion run uses it: the run's commands go to
// the component, and the component's events come back to the run. The one wiring of the two, for
// the window and the command line alike.

#include "conversion/ConversionRun.h"
#include "xaudio/XaudioPlayer.h"

#include <QMetaObject>
#include <vector>

class XaudioConversionPlayer : public ConversionPlayer {
public:
    explicit XaudioConversionPlayer(TXaudioPlayer& player);
    ~XaudioConversionPlayer() override;
    XaudioConversionPlayer(const XaudioConversionPlayer&) = delete;
    XaudioConversionPlayer& operator=(const XaudioConversionPlayer&) = delete;

    // The library's events go to `run` from now on, as those of its player `slot`; none go
    // anywhere while it is null.
    void NotifyTo(ConversionRun* run, int slot = 0)
    {
        this->run = run;
        this->slot = slot;
    }

    void OutputOpen(const QString& name, bool tags) override { player.OutputOpen(name, tags); }
    void InputOpen(const QString& name) override { player.InputOpen(name); }
    void Play() override { player.Play(); }
    void Pause() override { player.Pause(); }
    void Stop() override { player.Stop(); }
    void InputClose() override { player.InputClose(); }
    void OutputClose() override { player.OutputClose(); }

private:
    TXaudioPlayer& player;
    ConversionRun* run = nullptr;
    int slot = 0;
    std::vector<QMetaObject::Connection> connections;
};
