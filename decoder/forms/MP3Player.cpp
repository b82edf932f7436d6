#include "forms/MP3Player.h"

#include "settings/BriskoComm.h"
#include "app/BriskoIcons.h"
#include "forms/widgets/DirLabel.h"
#include "ui/MessageBox.h"
#include "playback/PlaybackTexts.h"
#include "xaudio/XaudioPlayer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

const QString InitialTime = QStringLiteral("00:00:00");

QLabel* centredText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TPlayerForm::TPlayerForm(QWidget* parent, const QString& xaudioPath)
    : QDialog(parent)
{
    CreateControls();
    XaudioPlayer = new TXaudioPlayer(this);
    XaudioPlayer->setPriority(3);
    // The component takes the Windows name for this platform's library beside the executable.
    XaudioPlayer->setXaudioPath(xaudioPath.isEmpty() ? QStringLiteral("xaudio.dll") : xaudioPath);

    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyPlayerState, this, &TPlayerForm::XaudioPlayerNotifyPlayerState);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyInputState, this, &TPlayerForm::XaudioPlayerNotifyInputState);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyInputTimecode, this,
            &TPlayerForm::XaudioPlayerNotifyInputTimecode);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyStreamDuration, this,
            &TPlayerForm::XaudioPlayerNotifyStreamDuration);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyStreamParameters, this,
            &TPlayerForm::XaudioPlayerNotifyStreamParameters);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyError, this, &TPlayerForm::XaudioPlayerNotifyError);
    connect(Button1, &QPushButton::clicked, this, [this] { done(msgbox::mrOk); });

    FormCreate();
}

TPlayerForm::~TPlayerForm()
{
    FormDestroy();
}

void TPlayerForm::CreateControls()
{
    setWindowTitle(QStringLiteral("Play..."));
    const QIcon icon = BriskoIcon(QStringLiteral("play"));
    setWindowIcon(icon);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setFixedSize(32, 32);
    Image1->setPixmap(icon.pixmap(32, 32));

    StateLabel = centredText(QString(), this);
    StateLabel->setObjectName("StateLabel");
    QFont bold = StateLabel->font();
    bold.setBold(true);
    StateLabel->setFont(bold);
    StateLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StateLabel->setFixedWidth(160);

    DirLabel = new TDirLabel(this);
    DirLabel->setObjectName("DirLabel");
    TimecodeText = centredText(QString(), this);
    TimecodeText->setObjectName("TimecodeText");
    DurationText = centredText(QString(), this);
    DurationText->setObjectName("DurationText");
    StreamParametersText = new QLabel(this);
    StreamParametersText->setObjectName("StreamParametersText");
    StreamParametersText->setFixedWidth(StreamParametersText->fontMetrics().horizontalAdvance(
                                            QStringLiteral("48000 Hz, 2 Channel, 448 kbps"))
                                        + 8);

    Button1 = new QPushButton(QStringLiteral("&Stop"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addStretch();
    top->addWidget(StateLabel);
    top->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Audio:"), this), 0, 0);
    grid->addWidget(DirLabel, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Time:"), this), 1, 0);
    grid->addWidget(TimecodeText, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Duration:"), this), 1, 2);
    grid->addWidget(DurationText, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Format:"), this), 2, 0);
    grid->addWidget(StreamParametersText, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);

    auto* form = new QVBoxLayout(this);
    form->addLayout(top);
    form->addLayout(grid);
    form->addStretch();
    form->addLayout(bottom);

    ResetTexts();
    // A dialog border: the size is fixed, at least the designed client area.
    setFixedSize(sizeHint().expandedTo(QSize(330, 154)));
}

void TPlayerForm::ResetTexts()
{
    StateLabel->setText(QStringLiteral("READY"));
    TimecodeText->setText(InitialTime);
    DurationText->setText(InitialTime);
    StreamParametersText->setText(QStringLiteral("Stream Parameters"));
}

void TPlayerForm::FormCreate()
{
    setWindowTitle(QStringLiteral("Brisko"));
    PlayList.clear();
    try {
        XaudioPlayer->Init();
    } catch (const XaudioError&) {
        // Every later call raises the reason again; a playback reports it when it is asked for.
    }
}

void TPlayerForm::FormShow()
{
    StartPlayback();
}

void TPlayerForm::StartPlayback()
{
    // The texts of an earlier playback don't belong to this file.
    ResetTexts();
    FailureReported = false;
    PlayCount = static_cast<int32_t>(PlayList.size());
    PlayIndex = 0;
    if (PlayCount <= 0)
        return;
    const QString path = PlayList.at(0)->FullPath;
    DirLabel->setPath(path);
    try {
        XaudioPlayer->InputOpen(path);
        InputPending = true;
    } catch (const XaudioError& error) {
        const QString text = QString::fromUtf8(error.what());
        StateLabel->setText(QStringLiteral("Error"));
        // The box waits until the window is on screen.
        QTimer::singleShot(0, this, [this, text] { ReportFailure(text); });
    }
}

void TPlayerForm::XaudioPlayerNotifyInputState(int State)
{
    if (State != XA_INPUT_OPENED)
        return;
    InputPending = false;
    // An input that opens after the window was closed is not played.
    if (isVisible())
        XaudioPlayer->Play();
}

void TPlayerForm::XaudioPlayerNotifyPlayerState(int State)
{
    switch (State) {
    case XA_PLAYER_STOPPED:
        // The library answers in order: a report before it has taken this playback's input answers
        // the Stop that closed an earlier playback, and must not close this one.
        if (InputPending)
            break;
        StateLabel->setText(QStringLiteral("Stopped"));
        if (isVisible())
            close();
        break;
    case XA_PLAYER_PLAYING:
        StateLabel->setText(QStringLiteral("Playing"));
        break;
    case XA_PLAYER_PAUSED:
        StateLabel->setText(QStringLiteral("Paused"));
        break;
    case XA_PLAYER_EOF:
        StateLabel->setText(QStringLiteral("Eof"));
        ++PlayIndex;
        if (PlayIndex < PlayCount) {
            try {
                XaudioPlayer->InputOpen(PlayList.at(PlayIndex)->FullPath);
            } catch (const XaudioError&) {
                // Playback stays at the end of the previous entry.
            }
        }
        // Back to the start, without playing on: the window shows "Eof" until the user stops.
        XaudioPlayer->InputSeek(0, 1);
        break;
    default:
        break;
    }
}

void TPlayerForm::XaudioPlayerNotifyInputTimecode(quint8 Hours, quint8 Minutes, quint8 Seconds, quint8)
{
    TimecodeText->setText(FormatTimecode(Hours, Minutes, Seconds));
}

void TPlayerForm::XaudioPlayerNotifyStreamDuration(quint32 Duration)
{
    DurationText->setText(FormatDuration(Duration));
}

void TPlayerForm::XaudioPlayerNotifyStreamParameters(quint32 Frequency, qint16 Bitrate, quint8 NbChannels)
{
    StreamParametersText->setText(FormatStreamParameters(Frequency, Bitrate, NbChannels));
}

void TPlayerForm::XaudioPlayerNotifyError(const QString& Text)
{
    InputPending = false; // a refused input is answered with an error
    ReportFailure(Text);
}

void TPlayerForm::ReportFailure(const QString& text)
{
    StateLabel->setText(QStringLiteral("Error"));
    if (FailureReported || !isVisible())
        return;
    FailureReported = true;
    msgbox::show(this, text, msgbox::ErrorCaption, msgbox::Icon::Error);
}

void TPlayerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TPlayerForm::keyPressEvent(QKeyEvent* event)
{
    // Escape answers the Stop button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPlayerForm::reject()
{
    done(msgbox::mrCancel);
}

void TPlayerForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TPlayerForm::FormClose()
{
    try {
        XaudioPlayer->Stop();
    } catch (const XaudioError&) {
        // The library can't be used: there is nothing to stop, and the window closes all the same.
    }
}

void TPlayerForm::FormDestroy()
{
    try {
        XaudioPlayer->OutputReset();
    } catch (const XaudioError&) {
        // Nothing was played.
    }
    PlayList.clear();
}
