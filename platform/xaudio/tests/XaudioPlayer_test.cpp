// The player component: loading the library, its failures, and notifications raised as signals
// on the component's thread.
#include "testing/MediaFixtures.h"
#include "testing/ReadGate.h"
#include "xaudio/XaudioPlayer.h"
#include "xaudio/tests/PlayerHarness.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Resolves the name against the directory of the test executable, not the working directory, so
// the libraries are found wherever the tests are started from.
QString besideTests(const char* file)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(file);
}

// Connects the component as a conversion run does: Play on input opened.
void playWhenOpened(TXaudioPlayer& player)
{
    // State 0 is XA_INPUT_OPENED. Naming the player as the context object runs the handler on its
    // thread and drops the connection when it is destroyed, so the captured reference can't
    // outlive it.
    QObject::connect(&player, &TXaudioPlayer::OnNotifyInputState, &player, [&player](int state) {
        if (state == 0)
            player.Play();
    });
}

// Two tests walk this table with a component that has no usable player. Each operation has to
// raise there, so the arguments are mere placeholders. A new operation gets that coverage by being
// added here.
const std::vector<std::pair<const char*, std::function<void(TXaudioPlayer&)>>> Operations = {
    {"InputOpen", [](TXaudioPlayer& p) { p.InputOpen("x.mp3"); }},
    {"InputClose", [](TXaudioPlayer& p) { p.InputClose(); }},
    {"InputSeek", [](TXaudioPlayer& p) { p.InputSeek(0, 1); }},
    {"OutputOpen", [](TXaudioPlayer& p) { p.OutputOpen("wav:x.wav"); }},
    {"OutputClose", [](TXaudioPlayer& p) { p.OutputClose(); }},
    {"OutputReset", [](TXaudioPlayer& p) { p.OutputReset(); }},
    {"Play", [](TXaudioPlayer& p) { p.Play(); }},
    {"Pause", [](TXaudioPlayer& p) { p.Pause(); }},
    {"Stop", [](TXaudioPlayer& p) { p.Stop(); }},
};
} // namespace

TEST(XaudioPlayer, DefaultsToTheLibraryBesideTheExecutable)
{
    TXaudioPlayer player;
    EXPECT_EQ(player.XaudioPath(), besideTests("libxaudio.so"));
    EXPECT_EQ(player.Priority(), 3);
    EXPECT_NO_THROW(player.Init());
    // The Windows name, as the windows give it, means this platform's library.
    player.setXaudioPath("xaudio.dll");
    // This is a second Init on a component that has already initialised, so repeating it with
    // another path must work too.
    EXPECT_NO_THROW(player.Init());
}

TEST(XaudioPlayer, InitFailuresAreClearAndThenEveryOperationRaises)
{
    QTemporaryDir dir;
    // Each case gets one step further than the one before: no file at all, a library without
    // player_new, one that reports version 3.7, and one that reports 3.8 but whose player_new
    // returns XA_ERROR_SYSTEM.
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath("libxaudio.so"), "Cannot load the decoding library"},
        {besideTests("libxaudio_without_player_new.so"), "lacks the entry point player_new"},
        {besideTests("libxaudio_version_3_7.so"), "has player interface 3.7; 3.8 is needed"},
        {besideTests("libxaudio_no_player.so"), "could not create a player"},
    };
    for (const auto& c : cases) {
        TXaudioPlayer player;
        player.setXaudioPath(c.path);
        try {
            player.Init();
            ADD_FAILURE() << "Init succeeded with " << c.path.toStdString();
        } catch (const XaudioError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
        // The component has to remember why Init failed: each later operation must raise with that
        // same reason, not just with the fact that there is no player.
        for (const auto& [name, operation] : Operations) {
            try {
                operation(player);
                ADD_FAILURE() << name << " did not raise after a failed Init";
            } catch (const XaudioError& e) {
                EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << name << ": " << e.what();
            }
        }
    }
}

TEST(XaudioPlayer, ALibraryThatDoesNotLoadIsNamedOnceWithTheLoadersReason)
{
    QTemporaryDir dir;
    // The file exists but holds 20 bytes, less than an ELF header, so the loader itself refuses
    // it. The missing path in the first case fails for a different reason, and the two texts must
    // differ accordingly.
    QFile broken(dir.filePath("libbroken.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a shared library");
    broken.close();
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath("missing/libxaudio.so"), "the file does not exist"},
        {broken.fileName(), "file too short"},
    };
    for (const auto& c : cases) {
        TXaudioPlayer player;
        player.setXaudioPath(c.path);
        try {
            player.Init();
            ADD_FAILURE() << "Init succeeded with " << c.path.toStdString();
        } catch (const XaudioError& e) {
            const QString text = QString::fromStdString(e.what());
            EXPECT_EQ(text, QStringLiteral("Cannot load the decoding library \"%1\": %2.").arg(c.path, c.reason));
            EXPECT_EQ(text.count(QFileInfo(c.path).fileName()), 1) << "the path once, no names the loader tried";
        }
    }
}

TEST(XaudioPlayer, EveryOperationRaisesBeforeInit)
{
    TXaudioPlayer player;
    for (const auto& [name, operation] : Operations)
        EXPECT_THROW(operation(player), XaudioError) << name;
}

TEST(XaudioPlayer, ConversionRaisesEventsOnItsThreadInOrder)
{
    QTemporaryDir dir;
    const std::string stream = makeStream(recipe("vbr"), dir.path().toStdString());
    const QString wav = dir.filePath("out.wav");
    TXaudioPlayer player;
    // 2 is below normal. Raising the priority above normal may need privileges, which would make
    // the test depend on who runs it.
    player.setPriority(2);
    player.Init();
    playWhenOpened(player);
    QStringList events;
    bool offThread = false;
    const auto note = [&](const QString& event) {
        // The connections below that call this name no context object, so their lambdas run on
        // whichever thread emits the signal. That is what makes this comparison meaningful; with a
        // context object Qt would move the call to that object's thread. The |= keeps a single
        // stray event from being overwritten by later good ones.
        offThread |= QThread::currentThread() != player.thread();
        events << event;
    };
    QObject::connect(&player, &TXaudioPlayer::OnNotifyInputState, [&](int s) { note(QString("input %1").arg(s)); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyPlayerState, [&](int s) { note(QString("player %1").arg(s)); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyOutputState, [&](int s) { note(QString("output %1").arg(s)); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyInputPosition, [&](quint32 offset, quint32 range) {
        // How many positions are told depends on the stream, so just the one at the end is noted
        // and the expected list stays fixed.
        if (offset == range)
            note("position end");
    });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyStreamParameters,
                     [&](quint32 rate, qint16 kbps, quint8 channels) {
                         note(QString("parameters %1 %2").arg(rate).arg(channels));
                         EXPECT_GT(kbps, 100); // VBR: the average
                     });
    QSignalSpy closed(&player, &TXaudioPlayer::OnNotifyOutputState);
    QSignalSpy ended(&player, &TXaudioPlayer::OnNotifyPlayerState);
    QSignalSpy errors(&player, &TXaudioPlayer::OnNotifyError);
    // Messages are carried out in order and Play is sent on the opened event, so the WAVE output
    // is requested before anything can play.
    player.OutputOpen("wav:" + wav);
    player.InputOpen(QString::fromStdString(stream));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.contains("player 3"); }, 20000));
    player.OutputClose();
    // The closed event is delivered through the event loop, so it can't slip by between the call
    // above and this wait. The file is complete only after it.
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_FALSE(offThread);
    // The comparison is exact, so a repeated or additional event fails as well as a wrong order.
    // The numbers are the states of xaudio.h: input 0 opened, player 1 playing, player 3 end of
    // file, output 1 closed.
    EXPECT_EQ(events,
              QStringList({"parameters 44100 2", "input 0", "player 1", "position end", "player 3", "output 1"}));
    EXPECT_EQ(errors.count(), 0);
    run("mpg123 -q -w " + shellQuoted(dir.filePath("ref.wav").toStdString()) + " " + shellQuoted(stream));
    EXPECT_TRUE(readFile(wav.toStdString()) == readFile(dir.filePath("ref.wav").toStdString()));
}

// Events come through the event loop, so also while a modal dialog runs its own.
TEST(XaudioPlayer, EventsArriveInsideModalDialogLoop)
{
    QTemporaryDir dir;
    const std::string stream = makeStream(recipe("layer2"), dir.path().toStdString());
    TXaudioPlayer player;
    player.Init();
    playWhenOpened(player);
    QDialog dialog;
    int positionsInDialog = 0;
    // isVisible adds 1 or 0, so positions that arrive outside the dialog don't count.
    QObject::connect(&player, &TXaudioPlayer::OnNotifyInputPosition, [&] { positionsInDialog += dialog.isVisible(); });
    QObject::connect(&player, &TXaudioPlayer::OnNotifyPlayerState, &dialog, [&](int state) {
        if (state == 3)
            dialog.accept();
    });
    // If the end of the stream is never told, this ends exec with Rejected and the test fails
    // instead of hanging.
    QTimer::singleShot(20000, &dialog, &QDialog::reject);
    // A zero timer fires once an event loop runs, and the next one to run is the dialog's, so the
    // conversion starts inside it.
    QTimer::singleShot(0, &dialog, [&] {
        player.OutputOpen("wav:" + dir.filePath("out.wav"));
        player.InputOpen(QString::fromStdString(stream));
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_GT(positionsInDialog, 0);
}

// An unreadable input is told by the error event; the component itself doesn't raise.
TEST(XaudioPlayer, UnreadableInputIsErrorEvent)
{
    QTemporaryDir dir;
    TXaudioPlayer player;
    player.Init();
    QSignalSpy errors(&player, &TXaudioPlayer::OnNotifyError);
    QSignalSpy opened(&player, &TXaudioPlayer::OnNotifyInputState);
    const QString missing = dir.filePath("missing.mp3");
    EXPECT_NO_THROW(player.InputOpen(missing));
    ASSERT_TRUE(errors.wait(5000));
    EXPECT_TRUE(errors[0][0].toString().contains(missing)) << errors[0][0].toString().toStdString();
    EXPECT_EQ(opened.count(), 0);
}

// Destroying the component mid-file deletes the player, which finishes the WAVE file, and releases
// the library; a new component loads it again.
TEST(XaudioPlayer, DestroyingMidFileLeavesValidWaveAndAllowsNewComponent)
{
    QTemporaryDir dir;
    const WaveRecipe tone{44100,
                          2,
                          0,
                          200,
                          {QStringLiteral("sine"), QStringLiteral("440")},
                          {QStringLiteral("vol"), QStringLiteral("0.5")},
                          false};
    const std::string stream = makeMp3(dir.filePath("long.mp3"), tone).toStdString();
    ASSERT_FALSE(::testing::Test::HasFailure());
    const QString wav = dir.filePath("out.wav");
    {
        // The library's reads wait at the middle; while the component goes, they go on step by step.
        ReadGate gate(QStringList{QString::fromStdString(stream)});
        gate.arm();
        auto player = std::make_unique<TXaudioPlayer>();
        player->Init();
        playWhenOpened(*player);
        player->OutputOpen("wav:" + wav);
        player->InputOpen(QString::fromStdString(stream));
        ASSERT_TRUE(gate.waitUntilHeld());
        gate.stepThrough([&] { player.reset(); });
    }
    const std::string written = readFile(wav.toStdString());
    ASSERT_GT(written.size(), 44u);
    const auto le32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(written.data() + at);
        return p[0] | p[1] << 8 | p[2] << 16 | static_cast<size_t>(p[3]) << 24;
    };
    EXPECT_EQ(le32(4), written.size() - 8);
    EXPECT_EQ(le32(40), written.size() - 44);
    EXPECT_LT(written.size(), 44 + 200u * 44100 * 4) << "cut short";
    TXaudioPlayer again;
    EXPECT_NO_THROW(again.Init());
}
