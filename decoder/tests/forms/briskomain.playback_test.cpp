// The Play command and a double click on the list play the list's pick in the playback window.
#include "forms/MP3Player.h"
#include "forms/widgets/DirLabel.h"
#include "tests/forms/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

struct ShownPlayback {
    bool shown = false;
    QList<TFileParam*> playList;
    QString path;
    QString state;
};

// Runs `start`, which may show the playback window modally; while it is shown, records what it
// shows once it plays, then presses Stop.
ShownPlayback whilePlaying(const std::function<void()>& start)
{
    ShownPlayback seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!PlayerForm->isVisible() || seen.shown)
            return;
        seen.shown = true;
        seen.playList = PlayerForm->PlayList;
        seen.path = PlayerForm->DirLabel->path();
        (void)QTest::qWaitFor([] { return PlayerForm->StateLabel->text() == "Playing"; }, 10000);
        seen.state = PlayerForm->StateLabel->text();
        PlayerForm->Button1->click();
    });
    watcher.start(20);
    start();
    return seen;
}

} // namespace

class PlayCommandTest : public MainWindowTest {
protected:
    // Files of a tone of their own (see MonitorRecorder.h), as these tests are heard on the server.
    QStringList songs(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << testFiles.mp3(QStringLiteral("song%1.mp3").arg(i), {"-b", "128"}, 1, 7400);
        return paths;
    }
};

TEST_F(PlayCommandTest, PlayActionPlaysTheFirstSelectedReadableRow)
{
    const QStringList songs = this->songs(2);
    MainForm->AddFiles({testFiles.text("text.mp3", "not audio"), songs[0], songs[1]});
    selectOnly({0, 2, 1});

    const ShownPlayback seen = whilePlaying([] { MainForm->PlayAction->trigger(); });
    ASSERT_TRUE(seen.shown);
    ASSERT_EQ(seen.playList.size(), 1);
    EXPECT_EQ(seen.playList[0], files().EntryAt(1));
    EXPECT_EQ(seen.path, songs[0]);
    EXPECT_EQ(seen.state, "Playing");
    EXPECT_FALSE(PlayerForm->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PlayCommandTest, DoubleClickOnARowPlaysIt)
{
    const QStringList songs = this->songs(2);
    MainForm->AddFiles(songs);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainForm));
    const QRect row = view()->visualItemRect(view()->topLevelItem(1));
    ASSERT_TRUE(row.isValid());

    // A double click as the window system delivers it: a click, then the second press as a double click.
    const ShownPlayback seen = whilePlaying([&] {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, row.center());
    });
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.path, songs[1]);
    EXPECT_EQ(seen.state, "Playing");
}

TEST_F(PlayCommandTest, NothingReadableSelectedShowsNothing)
{
    MainForm->AddFiles({testFiles.text("text.mp3", "not audio"), songs(1)[0]});
    TFileParam earlier;
    for (const auto& selection : {std::initializer_list<int>{}, {0}}) {
        selectOnly(selection);
        PlayerForm->PlayList = {&earlier};
        const ShownPlayback seen = whilePlaying([] { MainForm->PlayAction->trigger(); });
        EXPECT_FALSE(seen.shown) << selection.size() << " rows selected";
        EXPECT_TRUE(PlayerForm->PlayList.isEmpty());
    }
}
