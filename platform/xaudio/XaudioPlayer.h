#pragma once
// Player component over the run-time loaded decoding library (libxaudio). Operations send control
// messages to the library's player thread; its notifications come back as these signals, raised on
// the thread that owns the component through its event loop (so also inside modal dialogs' loops).

#include "xaudio/xaudio.h" // the states the signals carry: XA_PLAYER_..., XA_INPUT_OPENED, XA_OUTPUT_CLOSED

#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

// Raised by every operation while the library can't be used, and by Init when it fails.
class XaudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TXaudioPlayer : public QObject {
    Q_OBJECT
public:
    explicit TXaudioPlayer(QObject* parent = nullptr);
    ~TXaudioPlayer() override;

    // Default: the library beside the executable ("libxaudio.so" on Linux, "xaudio.dll" on Windows);
    // a relative path is taken from the executable's folder. Init loads it.
    QString XaudioPath() const;
    void setXaudioPath(const QString& path);
    // 2 below normal, 3 normal (default), 4 above normal ...; passed to the library only when not 3.
    int Priority() const;
    void setPriority(int priority);

    // Loads the library and creates the player; throws XaudioError when the file is missing, lacks an
    // entry point, has another player interface than 3.8 or can't create a player. Again: reloads.
    void Init();
    void InputOpen(const QString& name);
    void InputClose();
    void InputSeek(quint32 offset, quint32 range);
    // "wav:" + path, or empty for the sound card; a WAVE file carries the input's tags unless `tags` is
    // false, and with `wholeOnly` one whose input breaks off is given up instead of put in place.
    void OutputOpen(const QString& name, bool tags = true, bool wholeOnly = false);
    void OutputClose();
    void OutputReset();
    void Play();
    void Pause();
    void Stop();
    // The notifications that later operations cause carry a new tag, never given before by this
    // component, which is returned; notificationTag() tells it while their signals are raised (0
    // before the first).
    quint32 newNotificationTag();
    quint32 notificationTag() const;

signals:
    void OnNotifyPlayerState(int state); // XA_PLAYER_STOPPED, _PLAYING, _PAUSED, _EOF (end of input)
    void OnNotifyInputState(int state);  // XA_INPUT_OPENED
    void OnNotifyInputPosition(quint32 offset, quint32 range); // bytes of the input file
    // XA_OUTPUT_CLOSED; for a WAVE file what it holds as it was checked (frames, the bytes of one, its
    // rate) and, when it could not be finished and was not put in place, why.
    void OnNotifyOutputState(int state, quint64 frames, quint32 blockAlign, quint32 sampleRate,
                             const QString& failure);
    void OnNotifyInputTimecode(quint8 hours, quint8 minutes, quint8 seconds, quint8 fractions);
    void OnNotifyStreamDuration(quint32 seconds);
    void OnNotifyStreamParameters(quint32 frequency, qint16 bitrate, quint8 channels); // Hz, kbit/s (VBR: average)
    void OnNotifyError(const QString& text); // an input or output could not be opened or decoded
    // The input ended (before OnNotifyPlayerState(3)): the sample frames it gave the output and the bytes of one.
    void OnNotifyInputDecoded(quint64 frames, quint32 blockAlign);

private:
    void send(int code, const QString& name = {}, quint32 offset = 0, quint32 range = 0);
    static void onNotification(void* userData, const xa_notification* notification);
    void raise(const xa_notification& notification, const QString& text);

    struct Impl;
    std::unique_ptr<Impl> d;
};
