#pragma once
// Playback window: plays the entries of PlayList through the decoding library's default output (the
// sound card) and shows the player's state, the elapsed time, the duration and the stream's format.
// What is played and shown is decided by the plain PlaybackRun; the window shows and closes.

#include "playback/PlaybackRun.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class TDirLabel;
class TXaudioPlayer;
class XaudioPlaybackPlayer;

class TPlayerForm : public QDialog, private PlaybackView {
    Q_OBJECT
public:
    // An empty xaudioPath takes the decoding library "xaudio.dll", as this platform names it.
    explicit TPlayerForm(QWidget* parent = nullptr, const QString& xaudioPath = QString());
    ~TPlayerForm() override;

    // Start the first entry of PlayList.
    void StartPlayback();

    QLabel* Image1 = nullptr;
    QLabel* StateLabel = nullptr;
    TDirLabel* DirLabel = nullptr;
    QLabel* TimecodeText = nullptr;
    QLabel* DurationText = nullptr;
    QLabel* StreamParametersText = nullptr;
    QPushButton* Button1 = nullptr;
    TXaudioPlayer* XaudioPlayer = nullptr;

    QList<TFileParam*> PlayList; // filled before the window is shown; the entries are not owned

    void XaudioPlayerNotifyPlayerState(int State);
    void XaudioPlayerNotifyInputState(int State);
    void XaudioPlayerNotifyInputTimecode(quint8 Hours, quint8 Minutes, quint8 Seconds, quint8 Fractions);
    void XaudioPlayerNotifyStreamDuration(quint32 Duration);
    void XaudioPlayerNotifyStreamParameters(quint32 Frequency, qint16 Bitrate, quint8 NbChannels);
    void XaudioPlayerNotifyError(const QString& Text);

    // Every way of closing (Stop, Escape, the close box, a stopped report) ends here.
    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();

    // What the playback shows and does through this window.
    void ShowPath(const QString& path) override;
    void ShowState(const QString& text) override;
    void ShowTimecode(const QString& text) override;
    void ShowDuration(const QString& text) override;
    void ShowStreamParameters(const QString& text) override;
    void ShowFailure(const QString& text) override;
    bool IsShown() const override;
    void Close() override;
    void Later(std::function<void()> step) override;

    std::unique_ptr<XaudioPlaybackPlayer> Player;
    std::unique_ptr<PlaybackRun> Run;
};
