// The main window's action list and everything bound to it: main menu, tool bar, context menu.
#include "forms/briskomain.h"
#include "desktop/BriskoIcons.h"
#include "desktop/CommandRunner.h"
#include "forms/widgets/FormScale.h"
#include "forms/widgets/MenuItemLink.h"
#include "forms/widgets/MenuLook.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

struct ActionSpec {
    QAction* TMainForm::*member;
    const char* name;
    const char* category;
    const char* caption;
    const char* hint;       // empty: none
    QKeySequence shortcut;  // empty: none
    const char* toolButton; // caption under the tool bar picture; empty: not on the tool bar
    const char* picture;    // icon name; empty: none
};

const ActionSpec ActionSpecs[] = {
    {&TMainForm::AddAction, "AddAction", "File", "&Add MP3 file(s)", "add MP3 file(s) to list",
     QKeySequence(Qt::Key_Insert), "Add", "add"},
    {&TMainForm::DeleteAction, "DeleteAction", "File", "&Delete selected MP3 file(s)",
     "delete the selected file(s) from MP3 files list", QKeySequence(Qt::Key_Delete), "Delete", "delete"},
    {&TMainForm::ClearAction,
     "ClearAction",
     "File",
     "&Clear all files",
     "clear all MP3 files from list.",
     {},
     "",
     "clear"},
    {&TMainForm::ExitAction, "ExitAction", "File", "E&xit", "", {}, "", "exit"},
    {&TMainForm::SelectAllAction, "SelectAllAction", "Action", "Select all", "", QKeySequence(Qt::CTRL | Qt::Key_A), "",
     "selectall"},
    {&TMainForm::InvertSelectAction, "InvertSelectAction", "Action", "Invert selection", "",
     QKeySequence(Qt::CTRL | Qt::Key_I), "", "invert"},
    {&TMainForm::ConvMP3Action, "ConvMP3Action", "Action", "&Convert MP3 to WAVE ",
     "Convert selected MP3 files to wave files", QKeySequence(Qt::Key_F9), " Convert ", "convert"},
    {&TMainForm::LaunchAction,
     "LaunchAction",
     "Action",
     "&Launch Windows Explorer",
     "Brows and drag MP3 files here",
     {},
     "Browse",
     "browse"},
    {&TMainForm::PlayAction, "PlayAction", "Action", "&Play MP3 file", "Playback selected MP3 files",
     QKeySequence(Qt::Key_F8), "Play", "play"},
    {&TMainForm::ConfigAction, "ConfigAction", "Option", "&Configuration...               ", "Confirguration",
     QKeySequence(Qt::Key_F4), "Option", "option"},
    {&TMainForm::AboutAction, "AboutAction", "Help", "&About...", "", {}, "", "about"},
    {&TMainForm::VisiteAction, "VisiteAction", "Help", "&Tarvane Home Page", "", {}, "", "homepage"},
    {&TMainForm::HelpAction, "HelpAction", "Help", "Online &Help", "", QKeySequence(Qt::Key_F1), "", "help"},
    {&TMainForm::MpegInfoAction, "MpegInfoAction", "Option", "&Show MP3 Info", "", {}, "", ""}, // shows a check mark
};

} // namespace

void TMainForm::CreateActions()
{
    for (const auto& entry : ActionSpecs) {
        auto* action = new QAction(QString::fromUtf8(entry.caption), this);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setProperty("category", QString::fromLatin1(entry.category));
        if (*entry.hint)
            action->setToolTip(QString::fromUtf8(entry.hint));
        action->setShortcut(entry.shortcut);
        if (*entry.toolButton)
            action->setIconText(QString::fromUtf8(entry.toolButton));
        if (*entry.picture)
            action->setIcon(BriskoIcon(QString::fromLatin1(entry.picture)));
        addAction(action);
        this->*entry.member = action;
    }
    MpegInfoAction->setCheckable(true);

    BindCommand(ExitAction, [this] { close(); });
    BindCommand(LaunchAction, [this] { LaunchActionExecute(); });
    BindCommand(VisiteAction, [this] { VisiteActionExecute(); });
    BindCommand(HelpAction, [this] { HelpActionExecute(); });
    BindCommand(ConfigAction, [this] { ConfigActionExecute(); });
    BindCommand(AboutAction, [this] { AboutActionExecute(); });
}

void TMainForm::CreateMenus()
{
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FileMenu->addActions({AddAction, DeleteAction, ClearAction});
    FileMenu->addSeparator();
    FileMenu->addAction(ExitAction);

    ActionMenu = menuBar()->addMenu(QStringLiteral("&Action"));
    ActionMenu->addActions({ConvMP3Action, PlayAction});
    ActionMenu->addSeparator();
    ActionMenu->addActions({SelectAllAction, InvertSelectAction});
    ActionMenu->addSeparator();
    ActionMenu->addAction(LaunchAction);

    OptionMenu = menuBar()->addMenu(QStringLiteral("&Option"));
    OptionMenu->addAction(ConfigAction);
    OptionMenu->addSeparator();
    OptionMenu->addAction(MpegInfoAction);

    HelpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    HelpMenu->addAction(HelpAction);
    HelpMenu->addSeparator();
    HelpMenu->addAction(VisiteAction);
    HelpMenu->addSeparator();
    HelpMenu->addAction(AboutAction);

    for (QMenu* menu : {FileMenu, ActionMenu, OptionMenu, HelpMenu})
        GiveSeparatorsRoom(menu);
}

void TMainForm::CreateToolBar()
{
    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"), this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->toggleViewAction()->setVisible(false);
    ToolBar1->setIconSize(QSize(32, 32));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setFixedHeight(Scaled(58, font()));
    QFont bold = ToolBar1->font();
    bold.setBold(true);
    ToolBar1->setFont(bold);
    for (QAction* action : {AddAction, DeleteAction, LaunchAction, ConvMP3Action, PlayAction, ConfigAction}) {
        ToolBar1->addAction(action);
        // 60 wide, or wider where the desktop's font needs it for the whole caption.
        QWidget* button = ToolBar1->widgetForAction(action);
        button->setFixedSize(std::max(Scaled(60, font()), button->sizeHint().width()), Scaled(52, font()));
    }
    // The toolkit's check button that shows the buttons a narrow bar has no room for, named for
    // assistive technology.
    if (auto* more = ToolBar1->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More buttons"));
    addToolBar(Qt::TopToolBarArea, ToolBar1);
}

void TMainForm::CreatePopupMenu()
{
    FilePopupMenu = new QMenu(this);
    FilePopupMenu->setObjectName(QStringLiteral("FilePopupMenu"));
    FilePopupMenu->setSeparatorsCollapsible(false); // the separators show even around hidden items
    GiveSeparatorsRoom(FilePopupMenu);
    popmConv = NewLinkedMenuItem(ConvMP3Action, FilePopupMenu, QStringLiteral("popmConv"));
    popmPlay = NewLinkedMenuItem(PlayAction, FilePopupMenu, QStringLiteral("popmPlay"));
    popmSelectall = NewLinkedMenuItem(SelectAllAction, FilePopupMenu, QStringLiteral("popmSelectall"));
    popmInvertselection = NewLinkedMenuItem(InvertSelectAction, FilePopupMenu, QStringLiteral("popmInvertselection"));
    popmDelete = NewLinkedMenuItem(DeleteAction, FilePopupMenu, QStringLiteral("popmDelete"));
    popmClearall = NewLinkedMenuItem(ClearAction, FilePopupMenu, QStringLiteral("popmClearall"));
    FilePopupMenu->addActions({popmConv, popmPlay});
    FilePopupMenu->addSeparator();
    FilePopupMenu->addActions({popmSelectall, popmInvertselection});
    FilePopupMenu->addSeparator();
    FilePopupMenu->addActions({popmDelete, popmClearall});
}
