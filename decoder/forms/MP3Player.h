#pragma once
// Playback window: plays the entries of PlayList through the decoding library's default output (the
// sound card) and shows the player's state, the elapsed time, the duration and the stream's format.

#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;
class TDirLabel;
class TXaudioPlayer;
struct TFileParam;

class TPlayerForm : public QDialog {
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

    int32_t PlayCount = 0;
    int32_t PlayIndex = 0;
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
    void ResetTexts();
    // Shows the failure in the state line and, once per playback, in an error box.
    void ReportFailure(const QString& text);

    bool FailureReported = false;
    bool InputPending = false; // InputOpen sent, its answer not yet come
};
