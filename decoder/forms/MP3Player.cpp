#include "forms/MP3Player.h"

#include "desktop/BriskoIcons.h"
#include "forms/widgets/DirLabel.h"
#include "forms/widgets/FormScale.h"
#include "playback/XaudioPlaybackPlayer.h"
#include "settings/BriskoComm.h"
#include "ui/MessageBox.h"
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

QLabel* CentredText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TPlayerForm::TPlayerForm(QWidget* parent, const QString& xaudioPath)
    : QDialog(parent)
{
    XaudioPlayer = new TXaudioPlayer(this);
    XaudioPlayer->setPriority(3);
    // The component takes the Windows name for this platform's library beside the executable.
    XaudioPlayer->setXaudioPath(xaudioPath.isEmpty() ? QStringLiteral("xaudio.dll") : xaudioPath);
    Player = std::make_unique<XaudioPlaybackPlayer>(*XaudioPlayer);
    // PlaybackView is a private base, so the conversion has to be made inside the class;
    // make_unique couldn't make it from *this.
    PlaybackView& view = *this;
    Run = std::make_unique<PlaybackRun>(*Player, view);
    // Needs Run, whose ResetTexts it calls near its end, and must come before the connections,
    // which use Button1.
    CreateControls();

    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyPlayerState, this, &TPlayerForm::XaudioPlayerNotifyPlayerState);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyInputState, this, &TPlayerForm::XaudioPlayerNotifyInputState);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyInputTimecode, this, &TPlayerForm::XaudioPlayerNotifyInputTimecode);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyStreamDuration, this, &TPlayerForm::XaudioPlayerNotifyStreamDuration);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyStreamParameters, this,
            &TPlayerForm::XaudioPlayerNotifyStreamParameters);
    connect(XaudioPlayer, &TXaudioPlayer::OnNotifyError, this, &TPlayerForm::XaudioPlayerNotifyError);
    connect(Button1, &QPushButton::clicked, this, [this] { done(msgbox::mrOk); });

    // Init comes after the connections, so a report it gives rise to finds its slot.
    FormCreate();
}

TPlayerForm::~TPlayerForm()
{
    // Runs while the run, its player and the component all still exist. Afterwards the members go
    // in reverse order, Run before the Player it refers to, and the component goes last, as a
    // child of the window.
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

    StateLabel = CentredText(QString(), this);
    StateLabel->setObjectName("StateLabel");
    QFont bold = StateLabel->font();
    bold.setBold(true);
    StateLabel->setFont(bold);
    StateLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StateLabel->setFixedWidth(Scaled(160, bold));

    DirLabel = new TDirLabel(this);
    DirLabel->setObjectName("DirLabel");
    TimecodeText = CentredText(QString(), this);
    TimecodeText->setObjectName("TimecodeText");
    DurationText = CentredText(QString(), this);
    DurationText->setObjectName("DurationText");
    StreamParametersText = new QLabel(this);
    StreamParametersText->setObjectName("StreamParametersText");
    StreamParametersText->setFixedWidth(
        StreamParametersText->fontMetrics().horizontalAdvance(QStringLiteral("48000 Hz, 2 Channel, 448 kbps")) + 8);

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

    Run->ResetTexts();
    // A dialog border: the size is fixed, at least the designed client area.
    setFixedSize(sizeHint().expandedTo(Scaled(QSize(330, 154), font())));
}

void TPlayerForm::FormCreate()
{
    // Replaces the caption that CreateControls set.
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
    Run->StartPlayback(PlayList);
}

void TPlayerForm::XaudioPlayerNotifyInputState(int State)
{
    Run->NotifyInputState(State);
}

void TPlayerForm::XaudioPlayerNotifyPlayerState(int State)
{
    Run->NotifyPlayerState(State);
}

// The fractions aren't passed on, so the run gets whole seconds.
void TPlayerForm::XaudioPlayerNotifyInputTimecode(quint8 Hours, quint8 Minutes, quint8 Seconds, quint8)
{
    Run->NotifyInputTimecode(Hours, Minutes, Seconds);
}

void TPlayerForm::XaudioPlayerNotifyStreamDuration(quint32 Duration)
{
    Run->NotifyStreamDuration(Duration);
}

void TPlayerForm::XaudioPlayerNotifyStreamParameters(quint32 Frequency, qint16 Bitrate, quint8 NbChannels)
{
    Run->NotifyStreamParameters(Frequency, Bitrate, NbChannels);
}

void TPlayerForm::XaudioPlayerNotifyError(const QString& Text)
{
    Run->NotifyError(Text);
}

void TPlayerForm::ShowPath(const QString& path)
{
    DirLabel->setPath(path);
}

void TPlayerForm::ShowState(const QString& text)
{
    StateLabel->setText(text);
}

void TPlayerForm::ShowTimecode(const QString& text)
{
    TimecodeText->setText(text);
}

void TPlayerForm::ShowDuration(const QString& text)
{
    DurationText->setText(text);
}

void TPlayerForm::ShowStreamParameters(const QString& text)
{
    StreamParametersText->setText(text);
}

void TPlayerForm::ShowFailure(const QString& text)
{
    msgbox::show(this, text, msgbox::ErrorCaption, msgbox::Icon::Error);
}

bool TPlayerForm::IsShown() const
{
    return isVisible();
}

void TPlayerForm::Close()
{
    // On a visible window Qt's close event calls reject, so this too ends in done.
    close();
}

void TPlayerForm::Later(std::function<void()> step)
{
    // The zero timer runs the step from the event loop, once the calls now on the stack have
    // returned. With the window as context, the step is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, std::move(step));
}

void TPlayerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; starting then would begin the playback again.
    if (!event->spontaneous())
        FormShow();
}

void TPlayerForm::keyPressEvent(QKeyEvent* event)
{
    // Escape answers the Stop button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through the button, so the result is mrOk as for a click; QDialog's own handling
        // would call reject and give mrCancel. Escape with a modifier is left to QDialog.
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close box arrives here through QDialog's close event. The override makes the result mrCancel
// instead of QDialog::Rejected.
void TPlayerForm::reject()
{
    done(msgbox::mrCancel);
}

void TPlayerForm::done(int result)
{
    // The run is closed while the window is still up; QDialog::done then hides it and ends a modal
    // exec.
    FormClose();
    QDialog::done(result);
}

void TPlayerForm::FormClose()
{
    // This is the run's Close, not the window's own, which would lead back to done through reject.
    Run->Close();
}

void TPlayerForm::FormDestroy()
{
    // The run lets go first, as it was started on the entries that the list points to.
    Run->Release();
    PlayList.clear();
}
