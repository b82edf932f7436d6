#include "app/Startup.h"
#include "desktop/BriskoApplication.h"
#include "desktop/Forms.h"
#include "forms/About.h"
#include "forms/briskomain.h"
#include "forms/config.h"
#include "forms/widgets/FormScale.h"
#include "forms/widgets/LinkLabel.h"
#include "settings/BriskoComm.h"
#include "settings/ProductInfo.h"
#include "testing/Recorders.h"
#include "testing/TempSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Member order matters here. The settings and the recorders are constructed before SetUp starts
// the program, so they are in place for everything the forms do, and `forms` comes last so that it
// is destroyed first.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The returned pointer owns the forms, while the tests reach them through globals such as
        // MainForm, AboutForm and ConfigForm. Those may be used only as long as `forms` holds the
        // set.
        forms = StartBrisko();
        // Every test therefore starts after the first show; a show() within a test is already a
        // later one.
        MainForm->show();
    }
    void TearDown() override { forms.reset(); }

    // The texts of a menu's shown items, "-" for a separator.
    static QStringList shownItems(const QMenu* menu)
    {
        // Goes by each action's own visible flag, which can be read without popping the menu up.
        // Separators count like any other item, so one left at the top of a menu appears as a
        // leading "-".
        QStringList items;
        for (const QAction* a : menu->actions())
            if (a->isVisible())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return items;
    }

    // Puts bare rows straight into the list widget, with only a name and without going through
    // AddFiles, so no real MP3 files are needed. The list owns the rows because it is passed as
    // their parent.
    void addRows(int count)
    {
        for (int i = 0; i < count; ++i)
            new QTreeWidgetItem(MainForm->FileListView, {QStringLiteral("f%1.mp3").arg(i)});
    }

    // The hint's position is relative to its parent but the sizes are the list's, so this holds
    // only while the list starts at that parent's origin. The division rounds down: a list 401
    // wide with a hint 150 wide expects x = 125. The last check fails for a hint as wide as the
    // list, where a centred x would be 0.
    void expectHintCentred()
    {
        const QWidget* list = MainForm->FileListView;
        const QWidget* hint = MainForm->DragHintPanel;
        EXPECT_EQ(hint->x(), (list->width() - hint->width()) / 2);
        EXPECT_EQ(hint->y(), (list->height() - hint->height()) / 2);
        EXPECT_GT(hint->x(), 0);
    }

    TempSettings env;
    MessageBoxRecorder boxes;
    ShellRecorder shell;
    std::unique_ptr<TBriskoForms> forms;
};

TEST_F(MainFormTest, EveryActionHasItsCategoryCaptionHintAndShortcut)
{
    // Holds a pointer to member rather than the action itself, so that each row is resolved
    // against MainForm inside the loop and a null action fails under its own caption.
    struct Expected {
        QAction* TMainForm::*action;
        const char* category;
        const char* caption;
        const char* hint; // nullptr: none
        const char* shortcut;
    };
    // Texts are compared character for character, including trailing blanks and spelling, so
    // changing a caption or hint in the form means changing it here as well.
    const Expected table[] = {
        {&TMainForm::AddAction, "File", "&Add MP3 file(s)", "add MP3 file(s) to list", "Ins"},
        {&TMainForm::DeleteAction, "File", "&Delete selected MP3 file(s)",
         "delete the selected file(s) from MP3 files list", "Del"},
        {&TMainForm::ClearAction, "File", "&Clear all files", "clear all MP3 files from list.", ""},
        {&TMainForm::ExitAction, "File", "E&xit", nullptr, ""},
        {&TMainForm::SelectAllAction, "Action", "Select all", nullptr, "Ctrl+A"},
        {&TMainForm::InvertSelectAction, "Action", "Invert selection", nullptr, "Ctrl+I"},
        {&TMainForm::ConvMP3Action, "Action", "&Convert MP3 to WAVE ", "Convert selected MP3 files to wave files",
         "F9"},
        {&TMainForm::LaunchAction, "Action", "&Launch Windows Explorer", "Brows and drag MP3 files here", ""},
        {&TMainForm::PlayAction, "Action", "&Play MP3 file", "Playback selected MP3 files", "F8"},
        {&TMainForm::ConfigAction, "Option", "&Configuration...               ", "Confirguration", "F4"},
        {&TMainForm::AboutAction, "Help", "&About...", nullptr, ""},
        {&TMainForm::VisiteAction, "Help", "&Tarvane Home Page", nullptr, ""},
        {&TMainForm::HelpAction, "Help", "Online &Help", nullptr, "F1"},
        {&TMainForm::MpegInfoAction, "Option", "&Show MP3 Info", nullptr, ""},
    };
    for (const auto& e : table) {
        const QAction* action = MainForm->*e.action;
        SCOPED_TRACE(e.caption);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->property("category").toString(), QString::fromLatin1(e.category));
        EXPECT_EQ(action->text(), QString::fromLatin1(e.caption));
        // An action without a tool tip of its own returns one derived from its text, so a row
        // without a hint has nothing to compare and is skipped.
        if (e.hint) {
            EXPECT_EQ(action->toolTip(), QString::fromLatin1(e.hint));
        }
        // The portable form keeps the expected names independent of platform and language. An
        // action without a shortcut gives an empty string.
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(e.shortcut));
    }
}

TEST_F(MainFormTest, ToolBarHasSixPicturedButtonsWithCaptionsBelowAndHintsAsTips)
{
    const QToolBar* bar = MainForm->ToolBar1;
    EXPECT_EQ(bar->height(), Scaled(58)); // the design sizes, for the font in use
    EXPECT_EQ(bar->iconSize(), QSize(32, 32));
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(bar->font().bold());
    const std::pair<QAction*, const char*> buttons[] = {
        {MainForm->AddAction, "Add"},           {MainForm->DeleteAction, "Delete"}, {MainForm->LaunchAction, "Browse"},
        {MainForm->ConvMP3Action, " Convert "}, {MainForm->PlayAction, "Play"},     {MainForm->ConfigAction, "Option"},
    };
    // Stops the test here on a wrong count, as the loop below indexes the actions by position.
    ASSERT_EQ(bar->actions().size(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto& [action, caption] = buttons[i];
        EXPECT_EQ(bar->actions()[i], action);
        // The button belongs to the tool bar and carries a short caption of its own, such as "Add"
        // where the action says "&Add MP3 file(s)". Only the tool tip has to agree with the
        // action.
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(caption));
        EXPECT_EQ(button->toolTip(), action->toolTip());
        EXPECT_FALSE(action->icon().pixmap(32, 32).isNull()) << caption;
        // The width is a lower limit, so a button may be wider than its design size, while the
        // height must match exactly.
        EXPECT_GE(button->width(), Scaled(60));
        EXPECT_EQ(button->height(), Scaled(52));
    }
}

TEST_F(MainFormTest, MainMenuHoldsTheActionsInOrder)
{
    const QList<QAction*> menus = MainForm->menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    const std::vector<QStringList> expected = {
        {"&File", "&Add MP3 file(s)", "&Delete selected MP3 file(s)", "&Clear all files", "-", "E&xit"},
        {"&Action", "&Convert MP3 to WAVE ", "&Play MP3 file", "-", "Select all", "Invert selection", "-",
         "&Launch Windows Explorer"},
        {"&Option", "&Configuration...               ", "-", "&Show MP3 Info"},
        {"&Help", "Online &Help", "-", "&Tarvane Home Page", "-", "&About..."},
    };
    for (int i = 0; i < 4; ++i) {
        // Starts the list with the menu's own title, so one comparison covers the title, the
        // items, their order and the separators.
        QStringList items{menus[i]->text()};
        items << shownItems(menus[i]->menu());
        EXPECT_EQ(items, expected[i]);
    }
    EXPECT_TRUE(MainForm->MpegInfoAction->isCheckable());
    EXPECT_FALSE(MainForm->MpegInfoAction->isChecked());
}

TEST_F(MainFormTest, ContextMenuHidesRowCommandsWithoutSelection)
{
    MainForm->FilePopupMenuPopup();
    EXPECT_EQ(shownItems(MainForm->FilePopupMenu), (QStringList{"-", "Select all", "-", "&Clear all files"}));
    EXPECT_FALSE(MainForm->FilePopupMenu->separatorsCollapsible());
    {
        // Both separators are seen, the first one too: its line has the menu's background above and
        // below it, between it and the frame.
        QMenu* menu = MainForm->FilePopupMenu;
        menu->popup(MainForm->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        const QImage shot = menu->grab().toImage();
        for (QAction* separator : menu->actions()) {
            if (!separator->isSeparator())
                continue;
            const QRect room = menu->actionGeometry(separator);
            ASSERT_GE(room.height(), 4) << room.top();
            const int x = room.center().x();
            const QColor background(shot.pixel(x, room.bottom()));
            EXPECT_EQ(QColor(shot.pixel(x, room.top() + 1)), background) << room.top();
            EXPECT_NE(QColor(shot.pixel(x, room.center().y())), background) << room.top();
        }
        menu->hide();
    }

    addRows(3);
    MainForm->FileListView->topLevelItem(1)->setSelected(true);
    MainForm->FilePopupMenuPopup();
    EXPECT_EQ(shownItems(MainForm->FilePopupMenu),
              (QStringList{"&Convert MP3 to WAVE ", "&Play MP3 file", "-", "Select all", "Invert selection", "-",
                           "&Delete selected MP3 file(s)", "&Clear all files"}));
    EXPECT_EQ(MainForm->popmInvertselection->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));

    // Hiding an item of the context menu leaves the action in the main menu and working.
    MainForm->FileListView->clearSelection();
    MainForm->FilePopupMenuPopup();
    EXPECT_TRUE(MainForm->DeleteAction->isVisible());
    int deletes = 0;
    QObject::connect(MainForm->DeleteAction, &QAction::triggered, [&] { ++deletes; });
    MainForm->popmDelete->trigger();
    EXPECT_EQ(deletes, 1);
}

TEST_F(MainFormTest, FirstShowSetsCaptionTitleAndHelpFileAndHidesTheInfoPanel)
{
    EXPECT_EQ(MainForm->windowTitle(), QStringLiteral("Brisko 1.1 - Tarvane Computing"));
    EXPECT_EQ(Application::Title(), QStringLiteral("Brisko 1.1"));
    // The guide is looked for beside the executable, not in the working directory, so the result
    // does not depend on where the tests are started.
    EXPECT_EQ(Application::HelpFile(), QDir(QCoreApplication::applicationDirPath()).filePath("brisko.html"));
    EXPECT_FALSE(MainForm->AudioFileInfoPanel->isVisible());
    EXPECT_EQ(MainForm->MPEGInfoMemo->toPlainText(), QString());
    EXPECT_TRUE(MainForm->DragHintPanel->isVisible());
    EXPECT_EQ(MainForm->DragHintPanel->text(), QStringLiteral("Drag MP3 files here"));
    // With an empty list both panels still show complete texts with zero counts and times. The
    // wording is matched exactly, down to the blank at the end of the second one.
    EXPECT_EQ(MainForm->StatusPanels[0]->text(), QStringLiteral("Selected 0 files, 0 seconds(00:00:00)"));
    EXPECT_EQ(MainForm->StatusPanels[1]->text(), QStringLiteral("Total 0 files, 0 secends(00:00:00) "));
    EXPECT_EQ(MainForm->StatusPanels[0]->width(), Scaled(250));
    EXPECT_EQ(MainForm->StatusPanels[1]->width(), Scaled(200));
    EXPECT_EQ(MainForm->minimumSize(), Scaled(QSize(380, 280)));
    ASSERT_NE(Config, nullptr);
}

TEST_F(MainFormTest, LaterShowsNeitherReloadNorEmptyTheList)
{
    // Comparing the pointer shows that Config was not replaced, and the changed flag shows that it
    // was not read again in place: nothing has been saved, so a reload would turn PlaySound back
    // to its default of false.
    const TConfig* first = Config.get();
    Config->PlaySound = true;
    addRows(2);
    MainForm->hide();
    MainForm->show();
    EXPECT_EQ(Config.get(), first);
    EXPECT_TRUE(Config->PlaySound);
    EXPECT_EQ(MainForm->FileListView->topLevelItemCount(), 2);
}

TEST_F(MainFormTest, ListHasItsFiveColumns)
{
    const QTreeWidgetItem* header = MainForm->FileListView->headerItem();
    const std::tuple<const char*, int, Qt::Alignment> columns[] = {
        {"Name", 150, Qt::AlignLeft}, {"Time", 55, Qt::AlignRight}, {"Size", 55, Qt::AlignRight},
        {"Path", 120, Qt::AlignLeft}, {"State", 80, Qt::AlignLeft},
    };
    ASSERT_EQ(MainForm->FileListView->columnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const auto& [caption, width, alignment] = columns[i];
        EXPECT_EQ(header->text(i), QString::fromLatin1(caption));
        EXPECT_EQ(MainForm->FileListView->columnWidth(i), Scaled(width));
        // Masks the vertical bits out of the header's alignment, so only left or right is
        // compared.
        EXPECT_EQ(Qt::Alignment(header->textAlignment(i)) & Qt::AlignHorizontal_Mask, alignment);
    }
    EXPECT_EQ(MainForm->FileListView->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(MainFormTest, DragHintStaysCentredThroughResizesAndTheInfoPanel)
{
    expectHintCentred();
    // The last size has odd numbers to exercise the rounding in the centring. The second is the
    // design minimum, so with a larger font the window may stay bigger than asked; the check uses
    // the actual sizes and holds either way.
    for (const QSize size : {QSize(800, 600), QSize(380, 280), QSize(641, 377)}) {
        MainForm->resize(size);
        SCOPED_TRACE(size.width());
        expectHintCentred();
    }
    const int listWidth = MainForm->FileListView->width();
    MainForm->AudioFileInfoPanel->show();
    // Showing or hiding the panel changes the list's width but not the window's size, so the
    // resize handler is called by hand. The list must be narrower with the panel and return to
    // exactly its old width without it.
    MainForm->FormResize();
    EXPECT_LT(MainForm->FileListView->width(), listWidth);
    expectHintCentred();
    MainForm->AudioFileInfoPanel->hide();
    MainForm->FormResize();
    EXPECT_EQ(MainForm->FileListView->width(), listWidth);
    expectHintCentred();
}

TEST_F(MainFormTest, ClicksAndDropsOnTheDragHintReachTheList)
{
    // childAt passes over widgets that are transparent to the mouse, so asking at the hint's
    // centre gives the widget that would really receive a click. That may be a part inside the
    // list, such as its viewport, hence the ancestor check instead of equality.
    const QWidget* under = MainForm->Panel1->childAt(MainForm->DragHintPanel->geometry().center());
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(MainForm->FileListView->isAncestorOf(under));
}

TEST_F(MainFormTest, HiddenDragHintIsNotMovedByResizing)
{
    // Centring is skipped while the hint is hidden, so its position must survive both a real
    // resize and a direct call of the handler.
    MainForm->DragHintPanel->hide();
    const QPoint before = MainForm->DragHintPanel->pos();
    MainForm->resize(900, 700);
    MainForm->FormResize();
    EXPECT_EQ(MainForm->DragHintPanel->pos(), before);
}

TEST_F(MainFormTest, ExitAndTheCloseBoxBothSave)
{
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Exit", [] { MainForm->ExitAction->trigger(); }},
        {"close box",
         [] {
             // Sends the close event straight to the window, as its close box would lead to, and
             // has it handled before closeWindow returns.
             QCloseEvent event;
             QApplication::sendEvent(MainForm, &event);
         }},
    };
    for (const auto& [way, closeWindow] : ways) {
        SCOPED_TRACE(way);
        // Removes what the previous way saved; otherwise the second pass could succeed on the file
        // written by the first.
        QFile::remove(env.iniFile(product::MakerName, product::ProductName));
        // The old forms go before the new ones are built. Assigning the new set directly would
        // have both alive at once, sharing the same globals.
        forms.reset();
        forms = StartBrisko();
        MainForm->show();
        Config->PlaySound = true;
        Config->LastOpenFolder = QStringLiteral("/music/new/");
        closeWindow();
        // Opened only after closing, so that it reads what the program has just written. Keys sit
        // in a group named after the version, and a true flag is stored as "1".
        QSettings ini(env.iniFile(product::MakerName, product::ProductName), QSettings::IniFormat);
        EXPECT_EQ(ini.value("1.1/PlaySound").toString(), QStringLiteral("1"));
        EXPECT_EQ(ini.value("1.1/LastOpenFolder").toString(), QStringLiteral("/music/new/"));
        // Two fields were changed yet eleven keys are expected: closing writes the whole set, not
        // just the differences.
        EXPECT_EQ(ini.allKeys().size(), 11);
    }
}

TEST_F(MainFormTest, NothingIsStoredBeforeTheWindowCloses)
{
    Config->PlaySound = true;
    EXPECT_FALSE(QFile::exists(env.iniFile(product::MakerName, product::ProductName)));
}

TEST_F(MainFormTest, LaunchOpensTheFavoriteFolderOrElseTheHomeFolder)
{
    QTemporaryDir favorite;
    // The stored folder ends in a slash and the opened one is expected without it.
    Config->FavoriteBrowsFolder = favorite.path() + QStringLiteral("/");
    MainForm->LaunchAction->trigger();
    // This subfolder is never created, so the second launch has to fall back to the home folder,
    // again without a message.
    Config->FavoriteBrowsFolder = favorite.path() + QStringLiteral("/gone/");
    MainForm->LaunchAction->trigger();
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0].toLocalFile(), favorite.path());
    EXPECT_EQ(shell.opened[1].toLocalFile(), QDir::homePath());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainFormTest, ShellFailuresShowNothing)
{
    // Takes over from the fixture's recorder, which is why the count below is read from this one.
    // The argument makes the launches fail.
    ShellRecorder failing(false);
    MainForm->LaunchAction->trigger();
    MainForm->VisiteAction->trigger();
    // The click handler is told which label was clicked, so Label7 and Label8 share it.
    AboutForm->Label7Click(AboutForm->Label8);
    EXPECT_EQ(failing.opened.size(), 3u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainFormTest, HomePageAndHelpGoThroughTheShell)
{
    MainForm->VisiteAction->trigger();
    MainForm->HelpAction->trigger();
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0], QUrl(QStringLiteral("https://www.tarvane.example/brisko/")));
    EXPECT_EQ(shell.opened[1].toLocalFile(), Application::HelpFile());
    // The main window opens the guide at its top, without a section, unlike the Help button of the
    // configuration dialog.
    EXPECT_TRUE(shell.opened[1].fragment().isEmpty());
    EXPECT_TRUE(QFile::exists(Application::HelpFile())) << "the guide is copied beside the programs";
}

TEST_F(MainFormTest, AMissingHelpFileIsReported)
{
    // Points to a file in a folder that was never made. Help must notice this before going to the
    // shell, so nothing is opened and a single box names the path.
    Application::SetHelpFile(env.tempPath(QStringLiteral("none/brisko.html")));
    MainForm->HelpAction->trigger();
    EXPECT_TRUE(shell.opened.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("none/brisko.html")));
}

// Runs the Configuration command; `inDialog` acts on the shown dialog, then `close` ends it.
void runConfigCommand(const std::function<void()>& inDialog, const std::function<void()>& close)
{
    // The timer has to be queued first, because trigger() returns only once the modal dialog has
    // closed. The dialog's own event loop runs the timer, and the references captured here stay
    // valid for the same reason. `close` must really end the dialog, or trigger() never returns.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(ConfigForm->isVisible());
        inDialog();
        close();
    });
    MainForm->ConfigAction->trigger();
    EXPECT_FALSE(ConfigForm->isVisible());
}

TEST_F(MainFormTest, ConfigurationCancelledRestoresTheTenFieldsOnly)
{
    Config->OutputFolder = QStringLiteral("/before/");
    // Confirming the dialog would turn 250 into 100, the top of the allowed range, so a cancelled
    // dialog must leave the 250 as it was.
    Config->NormalizeFactor = 250;
    for (const auto& close : std::vector<std::function<void()>>{
             [] { ConfigForm->Button2->click(); }, [] { ConfigForm->reject(); }, [] { ConfigForm->close(); }}) {
        runConfigCommand(
            [] {
                // Moves the controls away from their starting values, so that a field that was not
                // put back shows up in the checks below.
                ConfigForm->rabSpecifyOutputFolder->click();
                ConfigForm->edtOutputFolder->setText(QStringLiteral("/after/"));
                ConfigForm->edtFavoriteBrowsFolder->setText(QStringLiteral("/fav/"));
                ConfigForm->chkbOpenOutputFolder->setChecked(false);
                ConfigForm->chkbOverwritePrompt->setChecked(false);
                ConfigForm->chkbShowErrorMessage->setChecked(false);
                ConfigForm->chkbPlaySound->setChecked(true);
                ConfigForm->chkbPromptCheckOption->setChecked(true);
                ConfigForm->chkbNormalizeVolume->setChecked(true);
                // Changed elsewhere while the dialog is open: no copy touches them.
                Config->LastOpenFolder = QStringLiteral("/added/");
                Config->ShowInfoPanel = true;
            },
            close);
        // This folder was not set beforehand, so a fresh TConfig supplies the value to expect. The
        // flags below are likewise back at what they were before the dialog opened.
        const TConfig defaults;
        EXPECT_FALSE(Config->SpecifyOutputFolder);
        EXPECT_EQ(Config->OutputFolder, QStringLiteral("/before/"));
        EXPECT_EQ(Config->FavoriteBrowsFolder, defaults.FavoriteBrowsFolder);
        EXPECT_TRUE(Config->OpenOutputFolder);
        EXPECT_TRUE(Config->OverwritePrompt);
        EXPECT_TRUE(Config->ShowErrorMessage);
        EXPECT_FALSE(Config->PlaySound);
        EXPECT_FALSE(Config->PromptCheckOption);
        EXPECT_FALSE(Config->NormalizeVolume);
        EXPECT_EQ(Config->NormalizeFactor, 250);
        EXPECT_EQ(Config->LastOpenFolder, QStringLiteral("/added/"));
        EXPECT_TRUE(Config->ShowInfoPanel);
    }
    EXPECT_FALSE(QFile::exists(env.iniFile(product::MakerName, product::ProductName)));
}

TEST_F(MainFormTest, ConfigurationConfirmedKeepsTheChangesUntilTheWindowCloses)
{
    // A folder that exists, since OK would otherwise first ask whether to create it and that box
    // would become part of the test.
    QTemporaryDir out;
    runConfigCommand(
        [&] {
            ConfigForm->rabSpecifyOutputFolder->click();
            ConfigForm->edtOutputFolder->setText(out.path());
            ConfigForm->chkbPlaySound->setChecked(true);
        },
        [] { ConfigForm->Button1->click(); });
    EXPECT_TRUE(Config->SpecifyOutputFolder);
    EXPECT_EQ(Config->OutputFolder, out.path());
    EXPECT_TRUE(Config->PlaySound);
    // OK changes Config in memory only; the file appears after the main window closes.
    EXPECT_FALSE(QFile::exists(env.iniFile(product::MakerName, product::ProductName)));
    MainForm->close();
    QSettings ini(env.iniFile(product::MakerName, product::ProductName), QSettings::IniFormat);
    EXPECT_EQ(ini.value("1.1/OutputFolder").toString(), out.path());
}

TEST_F(MainFormTest, AboutBoxShowsProductAndVersionAndOpensItsLinks)
{
    // Queued ahead of the command for the same reason as in runConfigCommand: the About box is
    // modal too.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(AboutForm->isVisible());
        EXPECT_EQ(AboutForm->ProductName->text(), QStringLiteral("Brisko"));
        EXPECT_EQ(AboutForm->Version->text(), QStringLiteral("Version: 1.1"));
        EXPECT_EQ(AboutForm->windowTitle(), QStringLiteral("About"));
        AboutForm->reject(); // Esc
    });
    MainForm->AboutAction->trigger();
    EXPECT_FALSE(AboutForm->isVisible());

    // Shown without its own event loop this time, so the clicks can be sent directly from the
    // test. The recorder keeps them in click order, Label8 first.
    AboutForm->show();
    QTest::mouseClick(AboutForm->Label8, Qt::LeftButton);
    QTest::mouseClick(AboutForm->Label7, Qt::LeftButton);
    ASSERT_EQ(shell.opened.size(), 2u);
    EXPECT_EQ(shell.opened[0], QUrl(QStringLiteral("mailto:support@tarvane.example")));
    // Label7 displays the very address it opens, so the expected value is taken from its text.
    EXPECT_EQ(shell.opened[1], QUrl(AboutForm->Label7->text()));
    EXPECT_TRUE(AboutForm->Credits->text().contains(QStringLiteral("libmpg123")));
    EXPECT_TRUE(AboutForm->Credits->text().contains(QStringLiteral("Qt")));
}

} // namespace
