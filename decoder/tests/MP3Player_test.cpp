// The playback window with the real decoding library, playing into the test sound server.
#include "MP3Player.h"

#include "BriskoComm.h"
#include "MessageBox.h"
#include "MonitorRecorder.h"
#include "XaudioPlayer.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Milliseconds. It is an upper bound: the waits return as soon as their condition holds.
constexpr int Wait = 10000;

// A CBR stream of a sine tone, made with sox and lame; the tone's frequency tells this test's sound
// apart from others playing into the same server.
QString makeMp3(const QTemporaryDir& dir, const QString& name, double seconds, double frequency,
                int channels = 2, int rate = 44100, int kbps = 128)
{
    const QString wave = dir.filePath(name + ".wav");
    const QString mp3 = dir.filePath(name + ".mp3");
    QProcess sox;
    // The -n input makes sox generate the sound instead of reading a file, and "vol 0.5" halves
    // the amplitude.
    sox.start("sox", {"-n", "-r", QString::number(rate), "-c", QString::number(channels), "-b", "16", wave,
                      "synth", QString::number(seconds), "sine", QString::number(frequency), "vol", "0.5"});
    EXPECT_TRUE(sox.waitForFinished(30000) && sox.exitCode() == 0) << sox.readAllStandardError().toStdString();
    QProcess lame;
    // The constant bit rate is what lets the tests expect an exact text such as "128 kbps".
    lame.start("lame", {"--quiet", "--cbr", "-b", QString::number(kbps), "-m", channels == 1 ? "m" : "s", wave, mp3});
    EXPECT_TRUE(lame.waitForFinished(30000) && lame.exitCode() == 0) << lame.readAllStandardError().toStdString();
    return mp3;
}

// Info, Status and State keep their defaults, so even a missing or unreadable file looks like a
// playable entry and reaches the window.
TFileParam entryFor(const QString& path)
{
    TFileParam entry;
    entry.FullPath = path;
    entry.FileName = QFileInfo(path).fileName();
    return entry;
}

// Catches the message boxes the window shows.
class BoxRecorder {
public:
    // The answerer is global and captures this object, so the destructor has to take it out again.
    // It answers OK at once, which keeps a box from blocking the test.
    BoxRecorder()
    {
        msgbox::setAnswerer([this](const msgbox::Request& request) {
            boxes.push_back(request);
            return int{msgbox::mrOk};
        });
    }
    ~BoxRecorder() { msgbox::setAnswerer({}); }
    std::vector<msgbox::Request> boxes;
};

// The state label is the signal to wait on. Events are processed meanwhile, so reports from the
// player can arrive.
bool waitForState(const TPlayerForm& form, const QString& state, int timeout = Wait)
{
    return QTest::qWaitFor([&] { return form.StateLabel->text() == state; }, timeout);
}

// Shows the window for one entry as the Play command does, but without blocking the test.
void play(TPlayerForm& form, TFileParam& entry)
{
    // The list holds a pointer to the caller's entry, which must therefore outlive the playback.
    form.PlayList.clear();
    form.PlayList.append(&entry);
    form.open();
}

void closeAndWaitForStop(TPlayerForm& form)
{
    // The window hides at once on Stop, while the "Stopped" report comes later through the event
    // loop. Waiting for it here keeps a late report from reaching the next playback in the same
    // window.
    if (form.isVisible())
        form.Button1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(waitForState(form, "Stopped")) << form.StateLabel->text().toStdString();
}

} // namespace

TEST(PlayerForm, StartsReadyWithItsDesignTexts)
{
    TPlayerForm form;
    EXPECT_EQ(form.windowTitle(), "Brisko");
    EXPECT_EQ(form.StateLabel->text(), "READY");
    EXPECT_EQ(form.TimecodeText->text(), "00:00:00");
    EXPECT_EQ(form.DurationText->text(), "00:00:00");
    EXPECT_EQ(form.StreamParametersText->text(), "Stream Parameters");
    EXPECT_EQ(form.Button1->text(), "&Stop");
    EXPECT_GE(form.width(), 330);
    EXPECT_GE(form.height(), 154);
    // Equal minimum and maximum sizes are how Qt expresses a fixed size.
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "a dialog border can't be resized";
}

TEST(PlayerForm, PlaysARealFileAndShowsItsTimeDurationAndFormat)
{
    QTemporaryDir dir;
    const double tone = 5600;
    TFileParam entry = entryFor(makeMp3(dir, "tone", 3, tone));
    BoxRecorder boxes;
    TPlayerForm form;
    MonitorRecorder recorder;
    // Recording starts before playback so that the beginning of the tone is not lost.
    ASSERT_TRUE(recorder.start());

    play(form, entry);
    ASSERT_TRUE(waitForState(form, "Playing")) << form.StateLabel->text().toStdString();
    EXPECT_EQ(form.DirLabel->text(), entry.FullPath);
    // The time text turns to one second only after about that much has been played, so the
    // recording stopped next should hold well over the 500 ms of tone asked for below. The gap
    // leaves room for output latency.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.TimecodeText->text() == "00:00:01"; }, Wait))
        << form.TimecodeText->text().toStdString();
    const auto samples = recorder.stop();

    EXPECT_EQ(form.StreamParametersText->text(), "44100 Hz, 2 Channel, 128 kbps");
    EXPECT_EQ(form.DurationText->text(), "00:00:03");
    EXPECT_GE(toneMilliseconds(samples, tone), 500) << "of " << samples.size() * 1000 / MonitorRecorder::SampleRate
                                                    << " ms recorded";
    EXPECT_TRUE(boxes.boxes.empty());
    closeAndWaitForStop(form);
}

TEST(PlayerForm, StaysAtEofUntilStopEscapeOrTheCloseBox)
{
    QTemporaryDir dir;
    // Half a second reaches the end quickly, and the mono 22050 Hz format differs from the other
    // tests' stereo one.
    TFileParam entry = entryFor(makeMp3(dir, "short", 0.5, 5900, 1, 22050, 32));
    const struct {
        const char* way;
        std::function<void(TPlayerForm&)> close;
        int result;
    } cases[] = {
        {"Stop", [](TPlayerForm& f) { f.Button1->click(); }, msgbox::mrOk},
        {"Escape", [](TPlayerForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, msgbox::mrOk},
        {"close box", [](TPlayerForm& f) { f.close(); }, msgbox::mrCancel},
    };
    // One window for every playback, as the program keeps it.
    TPlayerForm form;
    // Stop and Escape end the dialog with mrOk, the close box with mrCancel. Each pass waits for
    // "Stopped" before the next reuses the window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        play(form, entry);
        ASSERT_TRUE(waitForState(form, "Eof")) << form.StateLabel->text().toStdString();
        EXPECT_EQ(form.StreamParametersText->text(), "22050 Hz, 1 Channel, 32 kbps");
        // The end of the file must not close the window by itself, which a check made right after
        // "Eof" could miss.
        QTest::qWait(700);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.StateLabel->text(), "Eof");

        c.close(form);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), c.result);
        EXPECT_TRUE(waitForState(form, "Stopped")) << form.StateLabel->text().toStdString();
    }
}

TEST(PlayerForm, StoppedReportClosesTheWindowInAnyState)
{
    QTemporaryDir dir;
    TFileParam entry = entryFor(makeMp3(dir, "stop", 0.5, 6200));
    TPlayerForm form;
    for (const QString state : {"Playing", "Eof"}) {
        SCOPED_TRACE(state.toStdString());
        play(form, entry);
        ASSERT_TRUE(waitForState(form, state)) << form.StateLabel->text().toStdString();
        // The library stops on its own, not by the window's Stop.
        form.XaudioPlayer->Stop();
        // The label is read without a further wait, so it must already say "Stopped" by the time
        // the window is hidden.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, Wait));
        EXPECT_EQ(form.StateLabel->text(), "Stopped");
    }
}

TEST(PlayerForm, UnusableLibraryIsToldAndTheWindowStillCloses)
{
    QTemporaryDir dir;
    TFileParam entry = entryFor(makeMp3(dir, "tone", 0.5, 6500));
    const QString notALibrary = dir.filePath("libbroken.so");
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared library");
    file.close();

    // Two ways to fail: a path where nothing exists, and a file that exists but can't be loaded as
    // a library.
    for (const QString& library : {dir.filePath("missing/libxaudio.so"), notALibrary}) {
        SCOPED_TRACE(library.toStdString());
        BoxRecorder boxes;
        TPlayerForm form(nullptr, library);
        play(form, entry);
        // The label is checked straight after open(), so the error state has to be set by then;
        // the box may come later from the event loop.
        EXPECT_EQ(form.StateLabel->text(), "Error");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, Wait));
        EXPECT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "Error");
        EXPECT_EQ(boxes.boxes[0].icon, msgbox::Icon::Error);
        EXPECT_TRUE(boxes.boxes[0].text.contains(library)) << boxes.boxes[0].text.toStdString();
        EXPECT_TRUE(form.isVisible());
        form.Button1->click();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(PlayerForm, RefusedFileIsToldAndTheWindowStillCloses)
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.mp3");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The letter x is 0x78, so these bytes never hold the 0xFF that begins an MPEG frame header.
    // The file opens but contains no audio.
    file.write(QByteArray(20000, 'x'));
    file.close();

    for (const QString& path : {dir.filePath("missing.mp3"), text}) {
        SCOPED_TRACE(path.toStdString());
        TFileParam entry = entryFor(path);
        BoxRecorder boxes;
        TPlayerForm form;
        play(form, entry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, Wait));
        EXPECT_EQ(form.StateLabel->text(), "Error");
        EXPECT_EQ(boxes.boxes[0].caption, "Error");
        EXPECT_FALSE(boxes.boxes[0].text.isEmpty());
        // A second box for the same failure would arrive late, so the count is taken again after a
        // pause.
        QTest::qWait(300);
        EXPECT_EQ(boxes.boxes.size(), 1u) << "one box for one failure";
        EXPECT_EQ(form.DirLabel->text(), path);
        form.Button1->click();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(PlayerForm, ALaterPlaybackDoesNotShowTheEarlierFilesTexts)
{
    QTemporaryDir dir;
    TFileParam played = entryFor(makeMp3(dir, "first", 2, 6800));
    TFileParam missing = entryFor(dir.filePath("missing.mp3"));
    BoxRecorder boxes;
    TPlayerForm form;
    play(form, played);
    // Waiting until the middle of a two-second file makes sure that the texts have left their
    // initial values before the next playback must reset them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.TimecodeText->text() == "00:00:01"; }, Wait));
    closeAndWaitForStop(form);

    play(form, missing);
    // These checks come before any wait, so opening the window itself must reset the texts. The
    // pair after the box shows that the failed open does not bring the old ones back.
    EXPECT_EQ(form.TimecodeText->text(), "00:00:00");
    EXPECT_EQ(form.DurationText->text(), "00:00:00");
    EXPECT_EQ(form.StreamParametersText->text(), "Stream Parameters");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, Wait));
    EXPECT_EQ(form.DurationText->text(), "00:00:00");
    EXPECT_EQ(form.StreamParametersText->text(), "Stream Parameters");
    form.Button1->click();
}

TEST(PlayerForm, NoAudioDeviceIsToldAndTheWindowStillCloses)
{
    // Before Qt Multimedia first looks for devices in this process.
    QTemporaryDir server;
    // The socket path lies in a new, empty folder, so no sound server answers there. The variable
    // stays set for the rest of the process.
    qputenv("PULSE_SERVER", ("unix:" + server.filePath("no-server")).toUtf8());
    QTemporaryDir dir;
    TFileParam entry = entryFor(makeMp3(dir, "tone", 1, 7100));
    BoxRecorder boxes;
    TPlayerForm form;
    play(form, entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.boxes.empty(); }, Wait));
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_FALSE(boxes.boxes[0].text.isEmpty());
    // Only "Playing" is ruled out, because the exact state after a device failure is left open.
    // For the same reason Stop is clicked below only if the window is still shown.
    EXPECT_NE(form.StateLabel->text(), "Playing");
    if (form.isVisible())
        form.Button1->click();
    EXPECT_FALSE(form.isVisible());
}
