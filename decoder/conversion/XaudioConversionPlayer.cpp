#include "conversion/XaudioConversionPlayer.h"

XaudioConversionPlayer::XaudioConversionPlayer(std::unique_ptr<TXaudioPlayer> player)
    : XaudioConversionPlayer(*player)
{
    owned = std::move(player);
}

XaudioConversionPlayer::XaudioConversionPlayer(TXaudioPlayer& player)
    : player(player)
{
    connections = {
        QObject::connect(&player, &TXaudioPlayer::OnNotifyPlayerState, &player,
                         [this](int state) {
                             if (events)
                                 events->NotifyPlayerState(state, index, this->player.notificationTag());
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyInputState, &player,
                         [this](int state) {
                             if (events)
                                 events->NotifyInputState(state, index, this->player.notificationTag());
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyInputPosition, &player,
                         [this](quint32 offset, quint32 range) {
                             if (events)
                                 events->NotifyInputPosition(offset, range, index, this->player.notificationTag());
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyOutputState, &player,
                         [this](int state, quint64 frames, quint32 blockAlign, quint32 sampleRate,
                                const QString& failure) {
                             if (events)
                                 events->NotifyOutputState(state, index, this->player.notificationTag(),
                                                           {frames, blockAlign, sampleRate, failure});
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyError, &player,
                         [this](const QString& reason) {
                             if (events)
                                 events->NotifyError(reason, index, this->player.notificationTag());
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyInputDecoded, &player,
                         [this](quint64 frames, quint32 blockAlign) {
                             if (events)
                                 events->NotifyInputDecoded(frames, blockAlign, index, this->player.notificationTag());
                         }),
    };
}

XaudioConversionPlayer::~XaudioConversionPlayer()
{
    // A player that outlives this object would otherwise call lambdas holding a dangling pointer.
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
}
