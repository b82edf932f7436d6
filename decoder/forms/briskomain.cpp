// The main window (TMainForm) as a frame: its controls, showing, resizing and closing, and the commands
// that live in it (browse, home page, help, options, about). Its other parts: briskomain.actions.cpp
// (the action list, menus, tool bar and context menu),
// briskomain.filelist.cpp (adding files, drops, the list's commands and the status bar),
// briskomain.convert.cpp (Convert), briskomain.playback.cpp (Play) and briskomain.infopanel.cpp
// (the MP3 information panel).

#include "forms/briskomain.h"

#include "desktop/BriskoApplication.h"
#include "desktop/Forms.h"
#include "filelist/FileEntryReader.h"
#include "forms/About.h"
#include "forms/config.h"
#include "forms/widgets/FormScale.h"
#include "forms/widgets/MemoLook.h"
#include "forms/widgets/Named.h"
#include "settings/BriskoComm.h"
#include "settings/ProductInfo.h"
#include "shell/Shell.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

struct Column {
    const char* caption;
    int width;
    Qt::Alignment alignment;
};

const Column ListColumns[] = {
    {"Name", 150, Qt::AlignLeft}, {"Time", 55, Qt::AlignRight}, {"Size", 55, Qt::AlignRight},
    {"Path", 120, Qt::AlignLeft}, {"State", 80, Qt::AlignLeft},
};

// A panel without bevel on the window's background colour.
QFrame* NewPanel(QWidget* parent, const char* name)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
    , Adder(
          Files, [this](const QString& path) { return ReadFileEntry(MPEGAudio, path); }, this,
          [this] { ShowAddedRows(); })
{
    setObjectName(QStringLiteral("MainForm"));
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreatePopupMenu();
    CreateControls();
    CreateStatusBar();
    // No menu of tool bars on a right click.
    setContextMenuPolicy(Qt::PreventContextMenu);

    resize(Scaled(QSize(500, 372), font()));
    setMinimumSize(Scaled(QSize(380, 280), font()));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

TMainForm::~TMainForm()
{
    Config.reset();
}

void TMainForm::CreateControls()
{
    auto* central = new QWidget(this);
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);

    Panel1 = NewPanel(central, "Panel1");
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    FileListView = new FileListTree(Panel1);
    FileListView->setObjectName(QStringLiteral("FileListView"));
    FileListView->setAccessibleName(QStringLiteral("MP3 files list"));
    FileListView->setRootIsDecorated(false);
    FileListView->setItemsExpandable(false);
    FileListView->setUniformRowHeights(true);
    FileListView->setSortingEnabled(false);
    FileListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FileListView->setIconSize(QSize(16, 16));
    FileListView->setContextMenuPolicy(Qt::CustomContextMenu);
    FileListView->header()->setSectionsClickable(false);
    FileListView->header()->setSectionsMovable(false);
    FileListView->header()->setStretchLastSection(false);
    FileListView->setColumnCount(int(std::size(ListColumns)));
    QTreeWidgetItem* header = FileListView->headerItem();
    for (int i = 0; i < int(std::size(ListColumns)); ++i) {
        header->setText(i, QString::fromLatin1(ListColumns[i].caption));
        header->setTextAlignment(i, ListColumns[i].alignment | Qt::AlignVCenter);
        FileListView->setColumnWidth(i, Scaled(ListColumns[i].width, FileListView->font()));
    }
    // The selection stays visible while the list has no focus.
    QPalette palette = FileListView->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    FileListView->setPalette(palette);
    connect(FileListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        FilePopupMenuPopup();
        FilePopupMenu->popup(FileListView->viewport()->mapToGlobal(pos));
    });
    panelLayout->addWidget(FileListView);

    DragHintPanel = new QLabel(QStringLiteral("Drag MP3 files here"), Panel1);
    DragHintPanel->setObjectName(QStringLiteral("DragHintPanel"));
    DragHintPanel->setAlignment(Qt::AlignCenter);
    DragHintPanel->setAutoFillBackground(true);
    DragHintPanel->setBackgroundRole(QPalette::Window);
    QFont hintFont = DragHintPanel->font();
    hintFont.setPixelSize(Scaled(16, font()));
    hintFont.setBold(true);
    DragHintPanel->setFont(hintFont);
    QPalette red = DragHintPanel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    DragHintPanel->setPalette(red);
    // The design size, widened where the desktop's font needs more room for the text.
    DragHintPanel->resize(DragHintPanel->sizeHint().expandedTo(Scaled(QSize(169, 25), font())));
    DragHintPanel->raise();
    // Clicks and drops on the hint reach the list beneath it.
    DragHintPanel->setAttribute(Qt::WA_TransparentForMouseEvents);

    AudioFileInfoPanel = NewPanel(central, "AudioFileInfoPanel");
    AudioFileInfoPanel->setFixedWidth(Scaled(148, font()));
    auto* infoLayout = new QVBoxLayout(AudioFileInfoPanel);
    infoLayout->setContentsMargins(4, 4, 4, 4);
    Label1 = new QLabel(QStringLiteral("MP3 Info:"), AudioFileInfoPanel);
    Label1->setObjectName(QStringLiteral("Label1"));
    MPEGInfoMemo = new QPlainTextEdit(AudioFileInfoPanel);
    MPEGInfoMemo->setObjectName(QStringLiteral("MPEGInfoMemo"));
    MPEGInfoMemo->setReadOnly(true);
    Label1->setBuddy(MPEGInfoMemo); // its name for assistive technology
    MPEGInfoMemo->setFrameShape(QFrame::NoFrame);
    PaintMemoAsWindow(MPEGInfoMemo);
    MPEGInfoMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MPEGInfoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MPEGInfoMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    MPEGInfoMemo->setFixedSize(Scaled(QSize(139, 361), MPEGInfoMemo->font()));
    infoLayout->addWidget(Label1);
    infoLayout->addWidget(MPEGInfoMemo);
    infoLayout->addStretch();

    centralLayout->addWidget(Panel1, 1);
    centralLayout->addWidget(AudioFileInfoPanel);
    setCentralWidget(central);
}

void TMainForm::CreateStatusBar()
{
    StatusBar = statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    const std::pair<const char*, int> panels[] = {
        {"Selected 0 files, 0 seconds(00:00:00)", 250},
        {"Total 0 files, 0 secends(00:00:00) ", 200},
    };
    for (size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = new QLabel(QString::fromLatin1(panels[i].first), StatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusPanels[i]->setFixedWidth(Scaled(panels[i].second, StatusPanels[i]->font()));
        StatusBar->addWidget(StatusPanels[i]);
    }
}

void TMainForm::FormCreate()
{
    FirstShown = false;
    ConnectFileList();
    ConnectPlayback();
    ConnectConversion();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
    FormResize();
}

void TMainForm::FormShow()
{
    if (FirstShown)
        return;
    FirstShown = true;
    Config = std::make_unique<TConfig>();
    Config->Load();
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(QString::fromUtf8(product::ProductTitle), QString::fromUtf8(product::MakerName)));
    Application::SetTitle(QString::fromUtf8(product::ProductTitle));
    Application::SetHelpFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("brisko.html")));
    AudioFileInfoPanel->setVisible(Config->ShowInfoPanel);
    FileListView->clear();
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TMainForm::FormResize()
{
    if (!DragHintPanel->isVisible())
        return;
    // Bring the list's size up to date first: a panel shown or hidden just now moves it only later.
    for (QWidget* w : {static_cast<QWidget*>(this), centralWidget(), static_cast<QWidget*>(Panel1)})
        if (QLayout* l = w->layout())
            l->activate();
    DragHintPanel->move((FileListView->width() - DragHintPanel->width()) / 2,
                        (FileListView->height() - DragHintPanel->height()) / 2);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TMainForm::FormClose()
{
    if (Config)
        Config->Save();
}

void TMainForm::FilePopupMenuPopup()
{
    const bool anySelected = !FileListView->selectedItems().isEmpty();
    for (QAction* item : {popmConv, popmPlay, popmInvertselection, popmDelete})
        item->setVisible(anySelected);
    // Select all, Clear all files and the separators always show.
    popmSelectall->setVisible(true);
    popmClearall->setVisible(true);
}

void TMainForm::LaunchActionExecute()
{
    const QString favorite = Config->FavoriteBrowsFolder;
    shell::open(QFileInfo(favorite).isDir() ? favorite : QDir::homePath()); // a failure shows nothing
}

void TMainForm::VisiteActionExecute()
{
    shell::open(QString::fromUtf8(product::HomePage));
}

void TMainForm::HelpActionExecute()
{
    Application::HelpCommand(Application::HELP_FINDER, 0);
}

void TMainForm::ConfigActionExecute()
{
    TConfig saved;
    saved.Assign(*Config);
    if (ConfigForm->exec() != msgbox::mrOk)
        Config->Assign(saved);
}

void TMainForm::AboutActionExecute()
{
    AboutForm->exec();
}
