#include "forms/ConvProc.h"

#include "conversion/XaudioConversionPlayer.h"
#include "desktop/Forms.h"
#include "forms/OverwriteConfirm.h"
#include "forms/widgets/DirLabel.h"
#include "forms/widgets/FormScale.h"
#include "forms/widgets/Named.h"
#include "loops/EventWait.h"
#include "settings/ProductInfo.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// How long the end of a run waits for the library to close the output; marked wave files are
// deleted then at the latest.
constexpr int OutputCloseWaitMs = 2000;

} // namespace

TConvForm::TConvForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    StateLabel = Named(new QLabel(QStringLiteral("Converting in progress"), this), "StateLabel");
    QFont bold = StateLabel->font();
    bold.setBold(true);
    StateLabel->setFont(bold);
    lblWebAddress = Named(new QLabel(QString::fromLatin1(product::HomePage), this), "lblWebAddress");
    dirlabelSource = new TDirLabel(this);
    dirlabelSource->setObjectName(QStringLiteral("dirlabelSource"));
    dirlabelDest = new TDirLabel(this);
    dirlabelDest->setObjectName(QStringLiteral("dirlabelDest"));
    STxtFileNumber = Named(new QLabel(QStringLiteral("File 1 of 1."), this), "STxtFileNumber");
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 400);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setAccessibleName(QStringLiteral("Conversion progress"));
    Button1 = new QPushButton(QStringLiteral("&Abort"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TConvForm::Button1Click);
    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    CloseTimer->setInterval(200);
    connect(CloseTimer, &QTimer::timeout, this, &TConvForm::CloseTimerTimer);
    XaudioPlayer = new TXaudioPlayer(this);
    XaudioPlayer->setObjectName(QStringLiteral("XaudioPlayer"));
    XaudioPlayer->setPriority(2);
    // The player's events go straight to the run (XaudioConversionPlayer), which decides.
    player = std::make_unique<XaudioConversionPlayer>(*XaudioPlayer);

    auto* grid = new QGridLayout(this);
    grid->addWidget(StateLabel, 0, 0, 1, 2);
    grid->addWidget(lblWebAddress, 0, 2, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Source:"), this), 1, 0);
    grid->addWidget(dirlabelSource, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Dest:"), this), 2, 0);
    grid->addWidget(dirlabelDest, 2, 1, 1, 2);
    grid->addWidget(STxtFileNumber, 3, 0, 1, 3);
    grid->addWidget(ProgressBar, 4, 0, 1, 3);
    auto* scale = new QHBoxLayout;
    scale->addWidget(new QLabel(QStringLiteral("0%"), this));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("50%"), this));
    scale->addStretch();
    scale->addWidget(new QLabel(QStringLiteral("100%"), this));
    grid->addLayout(scale, 5, 0, 1, 3);
    grid->addWidget(Button1, 6, 0, 1, 3, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    setFixedSize(std::max(Scaled(440, font()), sizeHint().width()), sizeHint().height());

    FormCreate();
}

TConvForm::~TConvForm()
{
    FormDestroy();
}

// The run goes first; the player component goes with the window's children.
void TConvForm::FormDestroy()
{
    player->NotifyTo(nullptr);
    run.reset();
}

void TConvForm::FormCreate()
{
    setWindowTitle(QStringLiteral("Brisko"));
    CloseTimer->stop();
    try {
        XaudioPlayer->Init();
    } catch (const XaudioError& error) {
        // Every later run reports each of its files as a decoder error.
        msgbox::show(this, QString::fromUtf8(error.what()), msgbox::ErrorCaption, msgbox::Icon::Error);
    }
}

const ConversionRun& TConvForm::Execute(std::vector<TFileParam*> runList, ErrorReport& report, bool& overwritePrompt)
{
    ConversionView& view = *this;
    run = std::make_unique<ConversionRun>(*player, view, report, overwritePrompt);
    player->NotifyTo(run.get());
    run->SetRunList(std::move(runList));
    runStarted = false;
    // The state of the last run's end ("EOF", "STOPPED") is not this run's.
    StateLabel->setText(QStringLiteral("Converting in progress"));
    exec();
    // The run is over when its last wave file is complete (and, after an abort that asked to
    // delete, gone).
    ProcessEventsUntil([this] { return !run->IsOutputClosing(); }, OutputCloseWaitMs);
    run->DeleteMarkedFiles();
    return *run;
}

void TConvForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The run starts once the window is up, so that its first question shows over it.
    QMetaObject::invokeMethod(this, &TConvForm::FormShow, Qt::QueuedConnection);
}

void TConvForm::FormShow()
{
    if (!run || runStarted || !isVisible())
        return;
    runStarted = true;
    run->StartRun();
}

void TConvForm::done(int result)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose)
        return;
    FormClose();
    QDialog::done(result);
}

void TConvForm::FormCloseQuery(bool& CanClose)
{
    CanClose = !run || run->CloseQuery();
}

void TConvForm::FormClose()
{
    CloseTimer->stop();
    if (run)
        run->Close();
}

void TConvForm::Button1Click()
{
    close();
}

void TConvForm::CloseTimerTimer()
{
    if (run && run->CloseDeferred())
        return; // the abort question is open; its answer decides
    if (run)
        run->Finish();
    CloseTimer->stop();
    close();
}

void TConvForm::ShowFile(const TFileParam& entry, int number, int count)
{
    dirlabelSource->setPath(entry.FullPath);
    dirlabelDest->setPath(entry.WaveFile);
    STxtFileNumber->setText(QStringLiteral("File %1 of %2.").arg(number).arg(count));
    // The bar goes back with the next paint, like the texts: painting it at once here would hold up
    // the start of the file, which the library is waiting for.
    ProgressBar->setUpdatesEnabled(false);
    ProgressBar->setValue(ProgressBar->minimum());
    ProgressBar->setUpdatesEnabled(true);
}

void TConvForm::ShowProgress(quint32 offset, quint32 range)
{
    const int span = ProgressBar->maximum() - ProgressBar->minimum();
    // The bar repaints itself at once when the change shows; the rest of the window is as it was.
    ProgressBar->setValue(ProgressBar->minimum() + ProgressPosition(offset, range, span));
}

void TConvForm::ShowPlayerState(const QString& text)
{
    StateLabel->setText(text);
}

OverwriteReply TConvForm::AskOverwrite(const QString& waveFile)
{
    ConfirmOvwrtForm->stxtFileName->setText('"' + waveFile + '"');
    const int answer = ConfirmOvwrtForm->exec();
    return {answer, ConfirmOvwrtForm->chkbAlwaysOverwrite->isChecked()};
}

int TConvForm::AskAbort()
{
    return msgbox::show(
        this, QStringLiteral("\r\nYou are abort the conversion, Would you want delete all converted wave file(s)?\r\n"),
        QStringLiteral("confirmation"), msgbox::Icon::Question, msgbox::Buttons::YesNoCancel);
}

void TConvForm::ShowEntryState(const TFileParam& entry)
{
    if (ShowRowState)
        ShowRowState(entry);
}

void TConvForm::ScheduleClose()
{
    CloseTimer->start();
}
