#include "dialogs/EncoderDlg.h"

#include "dialogs/AboutDlg.h"
#include "dialogs/CustomFileDlg.h"
#include "dialogs/OutputChooser.h"
#include "dialogs/PathLabel.h"
#include "dialogs/PreviewDlg.h"
#include "dialogs/ProgramIcons.h"
#include "dialogs/ResourceIds.h"
#include "engine/Layer3Encoder.h"
#include "engine/StringTable.h"
#include "engine/WindowMessages.h"
#include "settings/EncoderSettings.h"
#include "settings/OutputNaming.h"
#include "shell/Shell.h"
#include "systemsound/SystemSound.h"
#include "ui/MessageBox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Quenby Orvello");
const QString EncodeText = QStringLiteral("Encode");
const QString CancelText = QStringLiteral("CANCEL");
const QString HelpOnHelpAnchor = QStringLiteral("using-help");
constexpr int MessageBeepDefault = 1;

// The program's path with ".html" in place of its extension.
QString helpFilePath()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.dir().filePath(program.completeBaseName() + QStringLiteral(".html"));
}

// Returns the widget with its concrete type, so that creating and naming it fit in one expression.
template <typename Widget>
Widget* named(Widget* widget, int id)
{
    widget->setObjectName(ControlName(id));
    return widget;
}

// A label reads out what it shows; what it is for is its description.
template <typename Label>
Label* described(Label* label, const QString& purpose)
{
    label->setAccessibleDescription(purpose);
    return label;
}

// The style of the menu bar: menus after a separator are laid out at its right end (the separator
// itself takes no room), as a style that draws menu bar separators does.
class RightHandMenusStyle : public QProxyStyle {
public:
    explicit RightHandMenusStyle(QObject* owner)
    {
        setParent(owner);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_DrawMenuBarSeparator)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

// Both references are stored as they are, so the engine and the folder string must outlive the
// dialog.
CEncoderDlg::CEncoderDlg(CLayer3Encoder& engine, QString& conversionDir, QWidget* parent)
    : QDialog(parent)
    , m_engine(engine)
    , m_conversionDir(conversionDir)
    , m_icon(ProgramIcon(IconProgram))
{
    setWindowTitle(Caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    // The menu comes first because CreateControls puts m_menuBar into the layout.
    CreateMenu();
    CreateControls();
}

CEncoderDlg::~CEncoderDlg()
{
    m_engine.SetMessageSink(nullptr);
    m_engine.SetBusyIndicator(nullptr);
    m_engine.SetProgressBar(nullptr);
    m_engine.SetNotificationTarget(nullptr, 0);
}

// The handler takes no argument, so the checked flag that the triggered signal carries is dropped;
// handlers of checkable items work out the new state themselves.
QAction* CEncoderDlg::AddCommand(QMenu* menu, int id, const QString& text, void (CEncoderDlg::*handler)())
{
    QAction* action = menu->addAction(text);
    action->setObjectName(ControlName(id));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void CEncoderDlg::CreateMenu()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menu129"));

    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    m_selectInputItem = AddCommand(file, IdmSelectInput, QStringLiteral("&Select Input File"),
                                   &CEncoderDlg::OnSelectInput);
    file->addSeparator();
    AddCommand(file, IdmExit, QStringLiteral("E&xit"), &CEncoderDlg::OnExit);

    QMenu* options = m_menuBar->addMenu(QStringLiteral("&Options"));
    m_writeWavesItem = AddCommand(options, IdmWriteWaves, QStringLiteral("&Write RIFF/WAV-Format Files"),
                                  &CEncoderDlg::OnWriteWaves);
    m_writeWavesItem->setCheckable(true);
    m_beepItem = AddCommand(options, IdmBeep, QStringLiteral("&Beep When Done"), &CEncoderDlg::OnBeep);
    m_beepItem->setCheckable(true);
    AddCommand(options, IdmConversionDir, QStringLiteral("&Set Conversion Directory"),
               &CEncoderDlg::OnSetConversionDir);

    // Help sits at the right end of the menu bar: the menus after a separator go there.
    m_menuBar->setStyle(new RightHandMenusStyle(m_menuBar));
    m_menuBar->addSeparator();
    QMenu* help = m_menuBar->addMenu(QStringLiteral("&Help"));
    QAction* contents = AddCommand(help, IdmHelpContents, QStringLiteral("&Using Orvello..."),
                                   &CEncoderDlg::OnHelpContents);
    contents->setShortcut(QKeySequence::HelpContents);
    contents->setShortcutContext(Qt::WindowShortcut);
    addAction(contents); // F1 anywhere in the dialog
    AddCommand(help, IdmHelpOnHelp, QStringLiteral("Using &Help..."), &CEncoderDlg::OnHelpOnHelp);
    help->addSeparator();
    // The window manager owns the system menu here, so the about box is reached from Help only.
    AddCommand(help, IdmAbout, QStringLiteral("About &Orvello"), &CEncoderDlg::OnAbout);
    AddCommand(help, IdmCodecAbout, QStringLiteral("About MPEG Layer-3 Audio &Codec"), &CEncoderDlg::OnCodecAbout);
}

void CEncoderDlg::CreateControls()
{
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(m_menuBar);

    auto* group = new QGroupBox(QStringLiteral("Encoding File"), this);
    auto* lines = new QGridLayout(group);
    auto* inputCaption = named(new QLabel(QStringLiteral("Input:"), group), IdcInputCaption);
    m_inputPath = described(named(new PathLabel(QStringLiteral("No file selected yet."), group), IdcInputPath),
                            QStringLiteral("Input file"));
    inputCaption->setBuddy(m_inputPath);
    m_inputFormat = described(named(new QLabel(QStringLiteral("-"), group), IdcInputFormat),
                              QStringLiteral("Input format"));
    m_selectInput = named(new QPushButton(QStringLiteral("Select Input"), group), IdcSelectInput);
    auto* outputCaption = named(new QLabel(QStringLiteral("Output:"), group), IdcOutputCaption);
    m_outputPath = described(named(new PathLabel(QStringLiteral("-"), group), IdcOutputPath),
                             QStringLiteral("Output file"));
    outputCaption->setBuddy(m_outputPath);
    m_outputFormat = described(named(new QLabel(QStringLiteral("-"), group), IdcOutputFormat),
                               QStringLiteral("Output format"));
    m_setOutput = named(new QPushButton(QStringLiteral("Set Output"), group), IdcSetOutput);
    m_setOutput->setEnabled(false);
    lines->addWidget(inputCaption, 0, 0);
    lines->addWidget(m_inputPath, 0, 1);
    lines->addWidget(m_selectInput, 0, 2, 2, 1, Qt::AlignVCenter);
    lines->addWidget(m_inputFormat, 1, 1);
    lines->addWidget(outputCaption, 2, 0);
    lines->addWidget(m_outputPath, 2, 1);
    lines->addWidget(m_setOutput, 2, 2, 2, 1, Qt::AlignVCenter);
    lines->addWidget(m_outputFormat, 3, 1);
    lines->setColumnStretch(1, 1);
    top->addWidget(group);

    auto* quality = new QGridLayout;
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) + 6;
    m_quality = new QButtonGroup(this);
    const struct {
        int id;
        const char* text;
        int indentSteps;
    } presets[] = {{IdcLowestRate, "Nice Quality, Lowest Bitrate", 0},
                   {IdcModem, "Best Quality for 28.8 Modems", 1},
                   {IdcIsdn, "Superior Quality for ISDN", 2}};
    for (const auto& preset : presets) {
        auto* button = named(new QRadioButton(QString::fromLatin1(preset.text), this), preset.id);
        m_quality->addButton(button, preset.id);
        auto* line = new QHBoxLayout;
        line->addSpacing(preset.indentSteps * indent);
        line->addWidget(button);
        line->addStretch();
        quality->addLayout(line, preset.id - IdcLowestRate, 0, 1, 3);
        if (preset.id == IdcIsdn)
            m_isdn = button;
    }
    auto* fromList = named(new QRadioButton(this), IdcFromList);
    fromList->setAccessibleName(QStringLiteral("Format from the list"));
    m_quality->addButton(fromList, IdcFromList);
    m_formatList = named(new QComboBox(this), IdcFormatList);
    m_formatList->setAccessibleName(QStringLiteral("Layer-3 formats"));
    // As wide as the longest name a codec gives ("320 kBit/s, 48,000 Hz, Stereo"): the dialog's size
    // is fixed.
    m_formatList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_formatList->setMinimumContentsLength(30);
    m_formatList->setEnabled(false);
    quality->addWidget(fromList, 3, 0);
    quality->addWidget(m_formatList, 3, 1);
    quality->setColumnStretch(2, 1);

    m_preview = named(new QPushButton(QStringLiteral("Preview"), this), IdcPreview);
    m_encode = named(new QPushButton(EncodeText, this), IdcEncode);
    for (QPushButton* button : {m_preview, m_encode}) {
        button->setEnabled(false);
        button->setAutoDefault(false);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(CancelText) + 32);
    }
    m_selectInput->setAutoDefault(false);
    m_setOutput->setAutoDefault(false);
    quality->addWidget(m_preview, 2, 3);
    quality->addWidget(m_encode, 3, 3);
    top->addLayout(quality);

    m_progress = named(new QProgressBar(this), IdcProgress);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Encoding progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    top->addWidget(m_progress);
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_selectInput, &QPushButton::clicked, this, &CEncoderDlg::OnSelectInput);
    connect(m_setOutput, &QPushButton::clicked, this, &CEncoderDlg::OnSetOutput);
    connect(m_encode, &QPushButton::clicked, this, &CEncoderDlg::OnEncode);
    connect(m_preview, &QPushButton::clicked, this, &CEncoderDlg::OnPreview);
    connect(m_quality, &QButtonGroup::idClicked, this, &CEncoderDlg::SelectQuality);
    // The user's choice only: filling and selecting the list from here is no choice.
    connect(m_formatList, &QComboBox::activated, this, [this] { SelectQuality(IdcFromList); });
}

// The result of exec is not used: however the dialog ends, the caller gets IDCANCEL.
int CEncoderDlg::DoModal()
{
    OnInitDialog();
    exec();
    return IDCANCEL;
}

void CEncoderDlg::OnInitDialog()
{
    setWindowIcon(m_icon);
    m_engine.SetMessageSink(this);
    m_engine.SetBusyIndicator(this);
    m_writeWavesItem->setChecked(m_engine.GetWriteWave() != 0);
    m_beepItem->setChecked(m_beep);
    if (!m_engine.FindCodec())
        ShowMessage(IdsCodecMissing, StringTableText(IdsCodecMissing));
    if (!m_engine.IsdnPresetOffered())
        m_isdn->setEnabled(false);
    m_engine.SetNotificationTarget(this, WM_ENCODE_FINISHED);
    m_engine.SetProgressBar(this);
    setWindowTitle(windowTitle() + QStringLiteral(" (") + m_engine.EditionName() + QStringLiteral(")"));
    m_formatList->setEnabled(false);
    if (!m_commandLineInput.isEmpty())
        QMetaObject::invokeMethod(this, &CEncoderDlg::OnSelectInput, Qt::QueuedConnection);
    m_quality->button(IdcModem)->setChecked(true);
}

// The presets and the format list stay usable during a run: the engine got its index at the start,
// so a new choice counts from the next run or preview.
void CEncoderDlg::SetRunning(bool running)
{
    m_encode->setText(running ? CancelText : EncodeText);
    m_running = running;
    m_selectInputItem->setEnabled(!running);
    m_selectInput->setEnabled(!running);
    m_setOutput->setEnabled(!running);
    m_preview->setEnabled(!running);
}

void CEncoderDlg::ShowOutputName(const QString& name)
{
    m_engine.SetOutputName(name);
    m_outputPath->SetPath(name);
}

void CEncoderDlg::SelectInput(const QString& path)
{
    if (!m_engine.OpenInput(path))
        return; // the engine has said why; the labels keep their texts
    m_inputFormat->setText(QStringLiteral("%1Hz %2 PCM")
                               .arg(m_engine.InputSampleRate())
                               .arg(m_engine.InputChannels() == 2 ? QStringLiteral("Stereo") : QStringLiteral("Mono")));
    ShowOutputName(QDir::toNativeSeparators(DefaultOutputName(path, m_conversionDir, m_engine.GetWriteWave() != 0)));
    m_inputPath->SetPath(path);

    m_formatList->clear();
    for (int index = 0; index < m_engine.FormatCount(); ++index)
        m_formatList->addItem(m_engine.FormatName(index));
    m_formatList->setCurrentIndex(0);
    m_formatList->setEnabled(true);
    m_setOutput->setEnabled(true);
    m_encode->setEnabled(true);
    m_preview->setEnabled(true);

    for (const int id : {IdcLowestRate, IdcModem, IdcIsdn, IdcFromList})
        if (m_quality->button(id)->isChecked()) {
            SelectQuality(id);
            break;
        }
}

// Turns a radio button's id into a format index, then brings the list and the output format label
// in line with it.
void CEncoderDlg::SelectQuality(int id)
{
    // Needed when the call comes from the list: picking an entry there also checks the radio
    // button beside it.
    m_quality->button(id)->setChecked(true);
    switch (id) {
    case IdcLowestRate: m_selectedFormat = m_engine.LowestRateFormat(); break;
    case IdcModem: m_selectedFormat = m_engine.ModemFormat(); break;
    case IdcIsdn: m_selectedFormat = m_engine.IsdnFormat(); break;
    default:
        // With nothing selected in the list the index is -1, and the previous format is kept.
        if (m_formatList->currentIndex() >= 0)
            m_selectedFormat = m_formatList->currentIndex();
        break;
    }
    // An index beyond the list clears the selection: with 10 entries, 12 shows none, while
    // m_selectedFormat stays 12.
    m_formatList->setCurrentIndex(m_selectedFormat < m_formatList->count() ? m_selectedFormat : -1);
    m_outputFormat->setText(m_engine.FormatName(m_selectedFormat));
}

void CEncoderDlg::OnSelectInput()
{
    if (!m_commandLineInput.isEmpty()) {
        SelectInput(m_commandLineInput);
        return;
    }
    const auto chooser = CCustomFileDlg::InputChooser(this, m_folders.StartFolder(m_engine.InputName()));
    const bool chosen = chooser->DoModal() == IDOK;
    m_folders.Remember(chooser->directory().absolutePath());
    if (chosen)
        SelectInput(chooser->GetPathName());
}

void CEncoderDlg::OnSetOutput()
{
    const auto request =
        outputchooser::RequestFor(m_engine.GetWriteWave() != 0, m_folders.StartFolder(m_engine.InputName()));
    if (const auto chosen = outputchooser::Choose(this, request)) {
        m_folders.Remember(QFileInfo(*chosen).absolutePath());
        ShowOutputName(*chosen);
    }
}

// One button serves both actions. Cancelling is only a request: the controls stay in their running
// state until OnEncodeFinished.
void CEncoderDlg::OnEncode()
{
    if (m_running)
        m_engine.RequestCancel();
    else
        StartEncode();
}

// The format index goes to the engine before the start; if the engine refuses, the controls stay
// ready for another try.
void CEncoderDlg::StartEncode()
{
    m_engine.SetFormatIndex(m_selectedFormat);
    if (!m_engine.StartEncoding())
        return;
    // Even a very short run can't finish ahead of this line, because Notify queues
    // OnEncodeFinished and the event loop gets to it only after this method returns.
    SetRunning(true);
}

// The queued call runs in the dialog's own thread, whichever thread the engine calls from, so the
// widgets are touched only there. Other messages are ignored.
void CEncoderDlg::Notify(unsigned message)
{
    if (message == WM_ENCODE_FINISHED)
        QMetaObject::invokeMethod(this, &CEncoderDlg::OnEncodeFinished, Qt::QueuedConnection);
}

void CEncoderDlg::OnEncodeFinished()
{
    if (m_beep)
        systemsound::MessageBeep(MessageBeepDefault);
    // Queued so that it arrives after SetRunning(false) below; a direct close would reach reject()
    // with m_running still true and only be noted for later.
    if (!m_commandLineInput.isEmpty())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection); // a file argument: one run
    SetRunning(false);
    // Calls the base class directly, since the override would first ask the engine to cancel a run
    // that has ended.
    if (m_endAfterRun)
        QDialog::reject();
}

void CEncoderDlg::OnPreview()
{
    if (m_running)
        return;
    m_engine.SetFormatIndex(m_selectedFormat);
    CPreviewDlg dialog(m_engine, this);
    m_engine.StartPreview(dialog);
}

void CEncoderDlg::OnWriteWaves()
{
    // Flips the engine's setting: 0 becomes 1, and a nonzero value becomes 0.
    const bool writeWave = m_engine.GetWriteWave() == 0;
    m_engine.SetWriteWave(writeWave ? 1 : 0);
    // Qt has already toggled the checkable item by the time of the click's signal; setting it from
    // the engine's new value keeps the two in step.
    m_writeWavesItem->setChecked(writeWave);
    // Without an input there is no name to convert; SelectInput later reads the setting for
    // itself.
    if (!m_engine.GetOutputName().isEmpty())
        ShowOutputName(OutputNameInForm(m_engine.GetOutputName(), writeWave));
}

void CEncoderDlg::OnBeep()
{
    m_beep = !m_beep;
    m_beepItem->setChecked(m_beep);
}

void CEncoderDlg::OnSetConversionDir()
{
    const auto chooser = CCustomFileDlg::FolderChooser(this, m_conversionDir, m_folders.StartFolder(m_engine.InputName()));
    chooser->DoModal();
    m_folders.Remember(chooser->directory().absolutePath());
    if (!m_conversionDir.isEmpty() && !m_engine.GetOutputName().isEmpty())
        ShowOutputName(QDir::toNativeSeparators(OutputNameInFolder(m_conversionDir, m_engine.GetOutputName())));
}

void CEncoderDlg::OnAbout()
{
    CAboutDlg(this).exec();
}

void CEncoderDlg::OnCodecAbout()
{
    m_engine.ShowCodecAbout(*this);
}

void CEncoderDlg::OnHelpContents()
{
    shell::openHelp(helpFilePath());
}

void CEncoderDlg::OnHelpOnHelp()
{
    shell::openHelp(helpFilePath(), HelpOnHelpAnchor);
}

// Goes through close() and so through reject(), like the close box; queued so that the menu
// command returns first.
void CEncoderDlg::OnExit()
{
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// During a run the dialog stays visible, which makes QDialog ignore the close event. Without this
// wait the dialog could be gone before the engine sends its finish message.
void CEncoderDlg::reject()
{
    m_engine.RequestCancel();
    if (m_running) {
        m_endAfterRun = true; // OnEncodeFinished ends the dialog
        return;
    }
    QDialog::reject();
}

// The text arrives ready to show, so the id is not needed.
void CEncoderDlg::ShowMessage(int, const QString& text)
{
    msgbox::show(this, text, ProgramName(), msgbox::Icon::Warning, msgbox::Buttons::Ok);
}

void CEncoderDlg::BeginBusy()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CEncoderDlg::EndBusy()
{
    QGuiApplication::restoreOverrideCursor();
}

void CEncoderDlg::showInformation(const QString& caption, const QString& text)
{
    msgbox::show(this, text, caption, msgbox::Icon::Information);
}

void CEncoderDlg::SetRange(int minimum, int maximum)
{
    m_progress->setRange(minimum, maximum);
}

void CEncoderDlg::SetPosition(int position)
{
    m_progress->setValue(position);
}

void CEncoderDlg::paintEvent(QPaintEvent* event)
{
    // The base class paints first, otherwise its background could cover the lines.
    QDialog::paintEvent(event);
    // Two lines along the top of the client area, below the menu bar.
    QPainter painter(this);
    // QRect's bottom is the last row inside: a bar at 0 with height 22 has bottom 21, so the lines
    // fall on rows 22 and 23.
    const int y = m_menuBar->geometry().bottom() + 1;
    painter.setPen(QColor(112, 112, 112));
    painter.drawLine(0, y, width() - 1, y);
    painter.setPen(Qt::white);
    painter.drawLine(0, y + 1, width() - 1, y + 1);
}

// Without accepting here Qt would send no drop. Links that aren't local files also pass and are
// left out in dropEvent.
void CEncoderDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CEncoderDlg::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    // Opening another input is barred during a run, as it is for the button and the menu item.
    if (m_running)
        return;
    // Every file, with its whole path; the last one that opens stays selected.
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            SelectInput(QDir::toNativeSeparators(url.toLocalFile()));
}
