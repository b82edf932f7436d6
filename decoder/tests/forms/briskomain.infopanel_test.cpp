/*
 * Checks which file the MPEG information panel describes as rows are selected, the panel is
 * switched on and off, and the list is cleared. The tests change the selection or trigger the
 * panel's action, then compare the memo's text with a row's name. A visible panel follows the
 * first selected row in list order, while a hidden one keeps its old text until it is switched on
 * again.
 */
#include "tests/forms/MainWindowFixture.h"

#include <QAction>
#include <QFrame>
#include <QPlainTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

class InfoPanelTest : public MainWindowTest {
protected:
    static QString panelText() { return MainForm->MPEGInfoMemo->toPlainText(); }
    // The panel shows the file of this row: its name is the title of an untagged file.
    static bool showsRow(int row)
    {
        // The line breaks on both sides make the whole title line match, so a longer name that
        // contains this one does not pass.
        return panelText().contains(u"\nTitle: "_s + view()->topLevelItem(row)->text(ColName) + u'\n');
    }
    static void togglePanel() { MainForm->MpegInfoAction->trigger(); }
};

TEST_F(InfoPanelTest, FirstSelectedRowIsShownWhicheverRowChanged)
{
    togglePanel();
    EXPECT_TRUE(MainForm->AudioFileInfoPanel->isVisible());
    EXPECT_TRUE(MainForm->MpegInfoAction->isChecked());
    EXPECT_EQ(panelText(), QString()); // an empty list leaves the text as it was

    MainForm->AddFiles(someMp3s(8));
    setSelected(3, true);
    EXPECT_TRUE(showsRow(3));
    // Row 7 is the one that changed, but row 3 is still the first selected, so the panel stays
    // with it.
    setSelected(7, true);
    EXPECT_TRUE(showsRow(3));
    setSelected(3, false);
    EXPECT_TRUE(showsRow(7));
    setSelected(7, false);
    EXPECT_TRUE(showsRow(7)); // the last deselection changes nothing
    EXPECT_EQ(selectedStatus(), u"selected 0 files, 0 seconds(00:00:00)"_s);
}

TEST_F(InfoPanelTest, SwitchingOnShowsTheFirstSelectedOrSelectsTheTopVisibleRow)
{
    // Enough rows to make the list scroll; otherwise row 20 could not be brought to the top.
    MainForm->AddFiles(someMp3s(40));
    // Row 9 is named first, yet the panel must show row 5, the first by position.
    selectOnly({9, 5});
    togglePanel();
    EXPECT_TRUE(showsRow(5));

    togglePanel();
    EXPECT_FALSE(MainForm->AudioFileInfoPanel->isVisible());
    EXPECT_FALSE(MainForm->MpegInfoAction->isChecked());
    view()->clearSelection();
    view()->scrollToItem(view()->topLevelItem(20), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(files().TopVisibleRow(), 20);
    togglePanel();
    EXPECT_TRUE(files().IsSelected(20));
    EXPECT_EQ(files().FirstSelectedRow(), 20);
    EXPECT_TRUE(showsRow(20));
    EXPECT_EQ(selectedStatus(), u"selected 1 files, 1 seconds(00:00:01)"_s);
}

TEST_F(InfoPanelTest, HiddenPanelIsNotRebuiltAndKeepsItsTextThroughClear)
{
    MainForm->AddFiles(someMp3s(3));
    // Nothing is selected, so switching on selects the top row, 0, which is why row 0 is
    // deselected below.
    togglePanel();
    EXPECT_TRUE(showsRow(0));
    togglePanel();
    setSelected(2, true);
    setSelected(0, false);
    EXPECT_TRUE(showsRow(0)); // hidden: not rebuilt
    togglePanel();
    EXPECT_TRUE(showsRow(2)); // rebuilt at once
    const QString shown = panelText();
    // The panel is visible here, and clearing the list still leaves its last text in place.
    MainForm->ClearAction->trigger();
    EXPECT_EQ(panelText(), shown);
}

TEST_F(InfoPanelTest, EachRowShowsItsOwnFile)
{
    const QString mpeg2 = testFiles.corpus(u"M2L3_bitrate_22_all.bit"_s, u"two.mp3"_s);
    const QString mpeg1 = testFiles.mp3(u"one.mp3"_s);
    const QString text = testFiles.text(u"text.mp3"_s, "no audio");
    MainForm->AddFiles({mpeg2, mpeg1, text});
    // With no selection the top row is taken, so the MPEG 2.0 file is shown first.
    togglePanel();
    EXPECT_TRUE(panelText().startsWith(u"Size: "_s));
    EXPECT_EQ(panelText().split(u'\n').value(2), u"MPEG: 2.0 layer III"_s);
    selectOnly({1});
    EXPECT_EQ(panelText().split(u'\n').value(2), u"MPEG: 1.0 layer III"_s);
    selectOnly({2});
    const QStringList lines = panelText().split(u'\n');
    // The file without audio still fills 17 lines; its first line differs from the "Size: " that a
    // readable file starts with.
    EXPECT_EQ(lines.size(), 17);
    EXPECT_EQ(lines.value(0), u"Unknow"_s);
}

TEST_F(InfoPanelTest, DragHintStaysCentredWhenThePanelSwitches)
{
    ASSERT_TRUE(MainForm->DragHintPanel->isVisible());
    // One pass with the panel on and one with it off. The expected place is worked out from the
    // view's current width each time.
    for (int i = 0; i < 2; ++i) {
        togglePanel();
        EXPECT_EQ(MainForm->DragHintPanel->x(), (view()->width() - MainForm->DragHintPanel->width()) / 2);
    }
}

} // namespace
