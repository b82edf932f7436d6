#include "conversion/XaudioConversionPlayer.h"

XaudioConversionPlayer::XaudioConversionPlayer(TXaudioPlayer& player)
    : player(player)
{
    connections = {
        QObject::connect(&player, &TXaudioPlayer::OnNotifyPlayerState, &player,
                         [this](int state) {
                             if (run)
                                 run->NotifyPlayerState(state, slot);
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyInputState, &player,
                         [this](int state) {
                             if (run)
                                 run->NotifyInputState(state, slot);
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyInputPosition, &player,
                         [this](quint32 offset, quint32 range) {
                             if (run)
                                 run->NotifyInputPosition(offset, range, slot);
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyOutputState, &player,
                         [this](int state, quint64 frames, quint32 blockAlign, quint32 sampleRate,
                                const QString& failure) {
                             if (run)
                                 run->NotifyOutputState(state, slot, {frames, blockAlign, sampleRate, failure});
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyError, &player,
                         [this](const QString& reason) {
                             if (run)
                                 run->NotifyError(reason, slot);
                         }),
        QObject::connect(&player, &TXaudioPlayer::OnNotifyInputDecoded, &player,
                         [this](quint64 frames, quint32 blockAlign) {
                             if (run)
                                 run->NotifyInputDecoded(frames, blockAlign, slot);
                         }),
    };
}

XaudioConversionPlayer::~XaudioConversionPlayer()
{
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
}
