#pragma once
// A person pressing Abort in the conversion window while a given file is being decoded.

#include "forms/ConvProc.h"
#include "forms/widgets/DirLabel.h"
#include "xaudio/XaudioPlayer.h"

#include <QPushButton>
#include <QTimer>
#include <memory>

// Once `mp3` is being decoded, holds the library at once (so that the file can't reach its end
// before the run's own pause) and clicks Abort.
inline void AbortWhileDecoding(TConvForm& form, const QString& mp3)
{
    auto playing = std::make_shared<bool>(false);
    QObject::connect(form.XaudioPlayer, &TXaudioPlayer::OnNotifyPlayerState, &form, [&form, mp3, playing](int state) {
        *playing = state == XA_PLAYER_PLAYING && form.dirlabelSource->path() == mp3;
    });
    QObject::connect(form.XaudioPlayer, &TXaudioPlayer::OnNotifyInputPosition, &form,
                     [&form, playing, done = false](quint32 offset, quint32 range) mutable {
                         if (done || !*playing || offset == 0 || offset >= range)
                             return;
                         done = true;
                         form.XaudioPlayer->Pause();
                         QTimer::singleShot(0, form.Button1, &QPushButton::click);
                     });
}
