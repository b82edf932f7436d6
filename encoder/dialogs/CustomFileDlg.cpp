#include "dialogs/CustomFileDlg.h"

#include "dialogs/ProgramIcons.h"
#include "dialogs/ResourceIds.h"
#include "engine/Layer3Encoder.h"
#include "mci/Mci.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

const QString UnsupportedText = QStringLiteral("Unsupported (need plain PCM input data)");
const QString PreviewAlias = QStringLiteral("quarnPrev");
const QString DefaultExtension = QStringLiteral("wav");

// A name as typed when that file exists or the name has an extension; else with the default one.
QString WithDefaultExtension(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path) || QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + u'.' + DefaultExtension;
}

// One driver shared by all choosers, created on first use and empty until SetDriver fills it.
CCustomFileDlg::Driver& installedDriver()
{
    static CCustomFileDlg::Driver driver;
    return driver;
}

QToolButton* iconButton(int id, int iconId, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(ControlName(id));
    button->setIcon(ProgramIcon(iconId));
    button->setIconSize({20, 20});
    button->setText(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    return button;
}

} // namespace

std::unique_ptr<CCustomFileDlg> CCustomFileDlg::InputChooser(QWidget* owner, const QString& startFolder)
{
    return std::unique_ptr<CCustomFileDlg>(new CCustomFileDlg(owner, Use::Input, nullptr, startFolder));
}

std::unique_ptr<CCustomFileDlg> CCustomFileDlg::FolderChooser(QWidget* owner, QString& conversionDir,
                                                              const QString& startFolder)
{
    return std::unique_ptr<CCustomFileDlg>(new CCustomFileDlg(owner, Use::Folder, &conversionDir, startFolder));
}

CCustomFileDlg::CCustomFileDlg(QWidget* owner, Use use, QString* conversionDir, const QString& startFolder)
    : QFileDialog(owner)
    , m_use(use)
    , m_conversionDir(conversionDir)
{
    setOption(QFileDialog::DontUseNativeDialog); // the child area needs Qt's own dialog
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    if (use == Use::Input) {
        setWindowTitle(QStringLiteral("Open"));
        setNameFilters({QStringLiteral("Waveform Files (*.wav)"), QStringLiteral("All Files (*)")});
        setDirectory(startFolder);
        AddInputArea();
    } else {
        setWindowTitle(QStringLiteral("Set Conversion Directory"));
        setDirectory(m_conversionDir->isEmpty() ? startFolder : *m_conversionDir);
        AddFolderArea();
    }
    ShowColumnsWhole();
}

// Finds Qt's inner widgets by their object names; a widget that isn't found is null and its
// adjustment is skipped.
void CCustomFileDlg::ShowColumnsWhole()
{
    // The size, type and date columns as wide as what they show; the name takes the rest.
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The folder list keeps its width when the name box below it is hidden.
    if (auto* folders = findChild<QComboBox*>(QStringLiteral("lookInCombo")))
        folders->setSizePolicy(QSizePolicy::Expanding, folders->sizePolicy().verticalPolicy());
    // 720 by 440 is a minimum for each side: a hint of 600 by 500 gives 720 by 500.
    resize(sizeHint().expandedTo({720, 440}));
}

CCustomFileDlg::~CCustomFileDlg()
{
    // Covers a dialog destroyed without passing through done(). The folder chooser never opens the
    // alias, so it leaves it alone.
    if (m_use == Use::Input)
        StopPlayback();
}

void CCustomFileDlg::AddChildArea(QWidget* area)
{
    // Qt's own dialog lays its controls out in a grid; the area spans its width below them.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(area, grid->rowCount(), 0, 1, grid->columnCount());
    else
        layout()->addWidget(area);
}

void CCustomFileDlg::AddInputArea()
{
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Format:"), area);
    m_formatLabel = new QLabel(UnsupportedText, area);
    m_formatLabel->setObjectName(ControlName(IdcChooserFormat));
    m_formatLabel->setAccessibleDescription(QStringLiteral("Format of the selected file"));
    caption->setBuddy(m_formatLabel);
    auto* play = iconButton(IdcPlay, IconPlay, QStringLiteral("PLAY"), area);
    auto* stop = iconButton(IdcStop, IconStop, QStringLiteral("STOP"), area);
    row->addWidget(caption);
    row->addWidget(m_formatLabel, 1);
    row->addWidget(play);
    row->addWidget(stop);
    AddChildArea(area);

    connect(play, &QToolButton::clicked, this, &CCustomFileDlg::PlaySelection);
    connect(stop, &QToolButton::clicked, this, &CCustomFileDlg::StopPlayback);
    // Every change of the selection, the folder, the file type or the name box. A file or folder
    // selected in the view is what counts until a name is typed, and the other way round.
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        m_selection = QDir::toNativeSeparators(path);
        UpdateFormatLabel();
    });
    const auto takeNameBox = [this] {
        m_selection = NamedPath();
        UpdateFormatLabel();
    };
    connect(this, &QFileDialog::directoryEntered, this, takeNameBox);
    connect(this, &QFileDialog::filterSelected, this, &CCustomFileDlg::UpdateFormatLabel);
    if (auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(nameBox, &QLineEdit::textChanged, this, takeNameBox);
}

void CCustomFileDlg::AddFolderArea()
{
    // No file name and no file type: only the folder counts.
    for (const char* name : {"fileNameEdit", "fileNameLabel", "fileTypeCombo", "fileTypeLabel"})
        if (auto* control = findChild<QWidget*>(QLatin1String(name)))
            control->hide();
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(QStringLiteral("Converted Layer-3 files will be stored in the place you set here."), area);
    auto* choose = new QPushButton(QStringLiteral("Choose"), area);
    choose->setObjectName(ControlName(IdcChoose));
    choose->setAutoDefault(false);
    // Enter leaves the dialog by no button: the refused Open is the only default one.
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setAutoDefault(false);
    row->addWidget(text, 1);
    row->addWidget(choose);
    AddChildArea(area);
    connect(choose, &QPushButton::clicked, this, [this] {
        TakeFolder();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    });
}

QString CCustomFileDlg::NameBoxText() const
{
    const auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return nameBox ? nameBox->text() : QString();
}

QString CCustomFileDlg::TypedPath() const
{
    const QString text = NameBoxText();
    return text.isEmpty() ? QString() : QDir::cleanPath(directory().absoluteFilePath(text));
}

QString CCustomFileDlg::NamedPath() const
{
    return QDir::toNativeSeparators(WithDefaultExtension(TypedPath()));
}

int CCustomFileDlg::DoModal()
{
    // An empty driver tests false and is skipped. The zero timer fires once exec() runs its event
    // loop, when the dialog is open; the lambda holds its own copy, so a later SetDriver doesn't
    // affect this call.
    if (const Driver& driver = installedDriver())
        QTimer::singleShot(0, this, [this, driver] { driver(*this); });
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QString CCustomFileDlg::GetPathName() const
{
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
}

void CCustomFileDlg::UpdateFormatLabel()
{
    if (NameBoxText().isEmpty() || m_selection.isEmpty())
        return;           // the label keeps its text
    CLayer3Encoder probe; // closes the file when it goes
    if (probe.OpenInput(m_selection, true))
        m_formatLabel->setText(
            QStringLiteral("%1 Hz %2")
                .arg(probe.InputSampleRate())
                .arg(probe.InputChannels() == 2 ? QStringLiteral("Stereo") : QStringLiteral("Mono")));
    else
        m_formatLabel->setText(UnsupportedText);
}

void CCustomFileDlg::PlaySelection()
{
    if (NameBoxText().isEmpty() || m_selection.isEmpty())
        return;
    const QString path = m_selection;
    StopPlayback();
    mciSendString(QStringLiteral("open \"%1\" alias %2").arg(path, PreviewAlias));
    mciSendString(QStringLiteral("seek to start ") + PreviewAlias);
    mciSendString(QStringLiteral("play ") + PreviewAlias);
}

void CCustomFileDlg::StopPlayback()
{
    mciSendString(QStringLiteral("stop ") + PreviewAlias);
    mciSendString(QStringLiteral("close ") + PreviewAlias);
}

void CCustomFileDlg::TakeFolder()
{
    const QString folder = directory().absolutePath();
    // The pointer is null in the input chooser, where there is no folder to store.
    if (!folder.isEmpty() && m_conversionDir)
        *m_conversionDir = QDir::toNativeSeparators(folder);
}

void CCustomFileDlg::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    // The folder chooser has no name box: the files and folders shown have the focus at first, where
    // Enter goes into the highlighted folder.
    if (m_use == Use::Folder)
        if (auto* view = findChild<QAbstractItemView*>(viewMode() == Detail ? "treeView" : "listView"))
            view->setFocus();
}

void CCustomFileDlg::done(int result)
{
    // Accepting and rejecting both end in done(), so this one place covers either way out.
    if (m_use == Use::Input)
        StopPlayback();
    QFileDialog::done(result);
}

void CCustomFileDlg::accept()
{
    if (m_use == Use::Folder)
        return;
    // The name box gets the default extension where the name needs it; the toolkit's own check of the
    // name (a folder is gone into, a missing file is refused) follows.
    const QString typed = TypedPath();
    if (auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); nameBox && WithDefaultExtension(typed) != typed)
        nameBox->setText(nameBox->text() + u'.' + DefaultExtension);
    QFileDialog::accept();
}

void CCustomFileDlg::SetDriver(Driver driver)
{
    // Takes effect at the next DoModal, which reads the driver as it starts.
    installedDriver() = std::move(driver);
}
