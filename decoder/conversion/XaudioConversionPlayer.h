#pragma once
// The decoding library's player component as a conversion run uses it: the run's calls go to the
// component, and the component's events come back to the run, each with the file it belongs to
// (the component's notification tag). The one wiring of the two, for the window and the command
// line alike.

#include "conversion/ConversionPlayer.h"
#include "xaudio/XaudioPlayer.h"

#include <QMetaObject>
#include <memory>
#include <vector>

class XaudioConversionPlayer : public ConversionPlayer {
public:
    // On a component that stays the caller's (the window's).
    explicit XaudioConversionPlayer(TXaudioPlayer& player);
    // On a component of its own (a job of the command line).
    explicit XaudioConversionPlayer(std::unique_ptr<TXaudioPlayer> player);
    ~XaudioConversionPlayer() override;
    XaudioConversionPlayer(const XaudioConversionPlayer&) = delete;
    XaudioConversionPlayer& operator=(const XaudioConversionPlayer&) = delete;

    void NotifyTo(ConversionEvents* events, int index) override
    {
        this->events = events;
        this->index = index;
    }
    quint32 BeginFile() override { return player.newNotificationTag(); }
    // A failed file puts nothing at its wave file's name: one whose decoding breaks off is given up.
    void OutputOpen(const QString& name, bool tags) override { player.OutputOpen(name, tags, true); }
    void InputOpen(const QString& name) override { player.InputOpen(name); }
    void Play() override { player.Play(); }
    void Pause() override { player.Pause(); }
    void Stop() override { player.Stop(); }
    void InputClose() override { player.InputClose(); }
    void OutputClose() override { player.OutputClose(); }

private:
    std::unique_ptr<TXaudioPlayer> owned;
    TXaudioPlayer& player;
    ConversionEvents* events = nullptr;
    int index = 0;
    std::vector<QMetaObject::Connection> connections;
};
