// The windows' design sizes grow with the font: the longest texts the Parts put into a control fit
// it, at the desktop's font and at a larger one.
#include "filelist/FileListTexts.h"
#include "forms/MsgDisp.h"
#include "forms/widgets/FormScale.h"
#include "tests/forms/MainWindowFixture.h"

#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextCursor>

namespace {

struct Fit {
    const char* what;
    int needed; // pixels the text takes in its control
    int room;   // pixels the control gives it
};

// The room a title bar of `width` pixels leaves for its caption, with the icon and three buttons.
int CaptionRoom(const QWidget& window, int width)
{
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.rect = QRect(0, 0, width, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window));
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                         | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    option.titleBarState = Qt::WindowActive;
    return window.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &window).width();
}

class FontSizeTest : public MainWindowTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        desktopFont = QApplication::font();
        if (GetParam() != 0) {
            QFont larger = desktopFont;
            larger.setPointSize(GetParam());
            QApplication::setFont(larger);
        }
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QApplication::setFont(desktopFont);
    }

    // What a row's cell needs for `text` in `column`, as the list measures it.
    static int CellNeeds(int column, const QString& text)
    {
        auto* row = new QTreeWidgetItem(view());
        row->setText(column, text);
        row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        const int needed = static_cast<QAbstractItemView*>(view())->sizeHintForColumn(column);
        delete row;
        return needed;
    }

    // Shows the panel for a file with a full tag; the end of its last line, "Comment:", and the
    // bottom of the window's client area below the tool bar, in window coordinates.
    static std::pair<int, int> CommentLineAndClientBottom()
    {
        TFileParam entry;
        entry.Info.FileLength = 123'456'789;
        entry.Info.Duration = 3725;
        entry.Info.Version = 1;
        entry.Info.Layer = 3;
        entry.Info.BitRate = 320;
        entry.Info.SampleRate = 44100;
        entry.Info.FrameLength = 1044;
        const std::string thirty = "The Quick Brown Fox Jumps Over";
        entry.Info.Title = entry.Info.Artist = entry.Info.Album = entry.Info.Comment = thirty;
        entry.Info.Year = "2001";
        entry.Info.Genre = 17;
        MainForm->MpegInfoActionExecute(); // the panel on, for the empty list
        MainForm->ShowMpegInfo(entry);
        QApplication::processEvents();
        QTextCursor end(MainForm->MPEGInfoMemo->document());
        end.movePosition(QTextCursor::End);
        const QRect last = MainForm->MPEGInfoMemo->cursorRect(end);
        const int lineBottom = MainForm->MPEGInfoMemo->viewport()->mapTo(MainForm, last.bottomLeft()).y();
        return {lineBottom, MainForm->StatusBar->geometry().top()};
    }

    QFont desktopFont;
};

TEST_P(FontSizeTest, TheLongestTextsFitTheirControls)
{
    SCOPED_TRACE(QApplication::font().toString().toStdString());
    const QString selected = QStringLiteral("selected 1000 files, 5000 seconds(01:23:20)");
    QLabel* panel0 = MainForm->StatusPanels[0];
    const int panel0Width = panel0->width(); // before a text widens it
    panel0->setText(selected);

    const auto [commentBottom, clientBottom] = CommentLineAndClientBottom();

    TDispForm report;
    for (int i = 0; i < 12; ++i)
        report.AddError(QStringLiteral("decoder error : /music/song%1.mp3").arg(i));
    const QString caption = QStringLiteral("%1 Error(s) occured during conversion session.").arg(report.ErrorCount());

    const Fit fits[] = {
        {"Time of an hour or more", CellNeeds(ColTime, FormatPlayTime(3725)), view()->columnWidth(ColTime)},
        {"Size of 10 MB or more", CellNeeds(ColSize, FormatFileSize(28'800'000)), view()->columnWidth(ColSize)},
        {"status panel 0", panel0->sizeHint().width(), panel0Width},
        {"panel's Comment line at the default size", commentBottom, clientBottom},
        {"error report's caption", report.fontMetrics().horizontalAdvance(caption),
         CaptionRoom(report, report.width())},
    };
    EXPECT_EQ(FormatPlayTime(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(FormatFileSize(28'800'000).left(5), QStringLiteral("27.47"));
    for (const Fit& fit : fits)
        EXPECT_LE(fit.needed, fit.room) << fit.what;
}

TEST_P(FontSizeTest, EveryDesignSizeGrowsByTheSameFactor)
{
    const double factor = FormScaleFactor(QApplication::font());
    EXPECT_GE(factor, 1.0) << "the desktop's fonts are larger than the design's";
    EXPECT_EQ(Scaled(1000), int(std::lround(1000 * factor)));
    EXPECT_EQ(MainForm->size(), Scaled(QSize(500, 372)));
    EXPECT_EQ(MainForm->MPEGInfoMemo->size(), Scaled(QSize(139, 361)));
    EXPECT_EQ(MainForm->AudioFileInfoPanel->width(), Scaled(148));
    EXPECT_EQ(TDispForm().size(), Scaled(QSize(393, 359)));
}

// 0: the desktop's own font.
INSTANTIATE_TEST_SUITE_P(DesktopAndLarger, FontSizeTest, ::testing::Values(0, 14),
                         [](const auto& info) { return info.param == 0 ? "DesktopFont" : "Font14pt"; });

} // namespace
