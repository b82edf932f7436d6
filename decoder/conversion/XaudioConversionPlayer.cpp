#include "conversion/XaudioConversionPlayer.h"

XaudioConversionPlayer::XaudioConversionPlayer(TXaudioPlayer& player)
    : player(player)
{
    connections = {
        QObject::connect(&player, &TXaudioPlayer::OnNotifyPlayerState, &player, [this](int state) {
            if (run)
                run->NotifyPlayerState(state);
        }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyInputState, &player, [this](int state) {
            if (run)
                run->NotifyInputState(state);
        }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyInputPosition, &player, [this](quint32 offset, quint32 range) {
            if (run)
                run->NotifyInputPosition(offset, range);
        }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyOutputState, &player, [this](int state) {
            if (run)
                run->NotifyOutputState(state);
        }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyError, &player, [this](const QString& reason) {
            if (run)
                run->NotifyError(reason);
        }),
    };
}

XaudioConversionPlayer::~XaudioConversionPlayer()
{
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
}
