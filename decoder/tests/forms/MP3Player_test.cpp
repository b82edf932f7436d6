// The playback window with the real decoding library, playing into the test sound server.
#include "forms/MP3Player.h"

#include "filelist/FileEntryReader.h"
#include "filelist/FileParam.h"
#include "forms/widgets/DirLabel.h"
#include "playback/PlaybackTexts.h"
#include "reader/Kelpie.h"
#include "settings/BriskoComm.h"
#include "testing/MonitorRecorder.h"
#include "testing/MpegTestFiles.h"
#include "testing/Recorders.h"
#include "ui/MessageBox.h"
#include "xaudio/XaudioPlayer.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Upper limit in milliseconds for the waits on window, sound server and message boxes.
// QTest::qWaitFor returns as soon as its condition holds, so a generous limit costs time only when
// a test is about to fail.
constexpr int Wait = 10000;

// Mono 22050 Hz at 32 kbit/s, from the helper's stereo 44100 Hz tone.
const QStringList Mono22k = {"-m", "m", "--resample", "22.05", "-b", "32"};
// No resampling and no downmix, so the tone stays at 44100 Hz stereo, which the format text "44100
// Hz, 2 Channel, 128 kbps" relies on.
const QStringList Stereo128 = {"-b", "128"};

// The entry the list makes for the file.
TFileParam entryFor(const QString& path)
{
    TMPEGAudio reader;
    return ReadFileEntry(reader, path);
}

QString cutTogether(MpegTestFiles& files, const QString& part, int times, const QString& name)
{
    QFile in(part);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return files.text(name, in.readAll().repeated(times));
}

// Handles events while it compares the label's exact text, and gives false when the time runs out.
// A state that comes and goes between two checks is missed, so wait only for states that last a
// while.
bool waitForState(const TPlayerForm& form, const QString& state, int timeout = Wait)
{
    return QTest::qWaitFor([&] { return form.StateLabel->text() == state; }, timeout);
}

// Shows the window for one entry as the Play command does, but without blocking the test.
void play(TPlayerForm& form, TFileParam& entry)
{
    // The list gets the address of the caller's entry, so the entry has to outlive the playback.
    // Clearing first leaves a single entry when one window is used for several playbacks.
    form.PlayList.clear();
    form.PlayList.append(&entry);
    form.open();
}

// Ends a playback in two steps: the click hides the window before it returns, while the "Stopped"
// state may arrive later and is therefore waited for. A window that is already hidden gets no
// click.
void closeAndWaitForStop(TPlayerForm& form)
{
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
    // Lower bounds, so a window laid out larger than its design size passes as well.
    EXPECT_GE(form.width(), 330);
    EXPECT_GE(form.height(), 154);
    EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "a dialog border can't be resized";
}

TEST(PlayerForm, PlaysARealFileAndShowsItsTimeDurationAndFormat)
{
    MpegTestFiles files;
    // Each test here that makes a tone uses a frequency of its own, so what one test leaves
    // sounding can't be counted as the tone of another.
    const double tone = 5600;
    TFileParam entry = entryFor(files.mp3("tone.mp3", Stereo128, 3, tone));
    MessageBoxRecorder boxes;
    TPlayerForm form;
    MonitorRecorder recorder;
    // Started before the playback, otherwise the beginning of the tone would be missing from the
    // samples.
    ASSERT_TRUE(recorder.start());

    play(form, entry);
    ASSERT_TRUE(waitForState(form, "Playing")) << form.StateLabel->text().toStdString();
    EXPECT_EQ(form.DirLabel->path(), entry.FullPath);
    // Seeing the second "00:00:01" means about a second has been played, which is what the
    // recording needs before it is stopped. The file lasts three seconds, so the text can't be
    // passed over by an early end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.TimecodeText->text() == "00:00:01"; }, Wait))
        << form.TimecodeText->text().toStdString();
    const auto samples = recorder.stop();

    EXPECT_EQ(form.StreamParametersText->text(), "44100 Hz, 2 Channel, 128 kbps");
    EXPECT_EQ(form.DurationText->text(), "00:00:03");
    // Half of the roughly one second played is enough, which leaves room for the delay between
    // playing and recording.
    EXPECT_GE(toneMilliseconds(samples, tone), 500)
        << "of " << samples.size() * 1000 / MonitorRecorder::SampleRate << " ms recorded";
    EXPECT_TRUE(boxes.shown.empty());
    closeAndWaitForStop(form);
}

TEST(PlayerForm, ShowsThePlayTimeTheListShowsForEveryKindOfFile)
{
    MpegTestFiles files;
    const QString cbr = files.mp3("cbr.mp3", {"-b", "128", "-t"}, 3);
    const QString info = files.mp3("info.mp3", {"-b", "128"}, 3);
    const struct {
        QString path;
        int seconds; // the whole stream's; -1 where the list's figure is an estimate
    } cases[] = {
        {cbr, 3},
        {info, 3}, // a header that counts the frames
        {files.mp3("vbr.mp3", {"-V", "4"}, 3), 3},
        {files.mp3("vbr-no-header.mp3", {"-V", "4", "-t"}, 3), -1},
        {files.mp3("tagged.mp3", {"-b", "128", "--add-id3v2", "--tt", "Title", "--ta", "Artist"}, 3), 3},
        {cutTogether(files, cbr, 3, "cut.mp3"), 9},
        // The first part's header counts its own frames only, and the list takes its count.
        {cutTogether(files, info, 3, "cut-info.mp3"), -1},
    };
    MessageBoxRecorder boxes;
    TPlayerForm form;
    for (const auto& c : cases) {
        TFileParam entry = entryFor(c.path);
        ASSERT_EQ(entry.Status, 0) << c.path.toStdString();
        if (c.seconds >= 0) {
            EXPECT_EQ(entry.Info.Duration, uint32_t(c.seconds)) << c.path.toStdString();
        }
        play(form, entry);
        ASSERT_TRUE(waitForState(form, "Playing")) << c.path.toStdString();
        EXPECT_EQ(form.DurationText->text().toStdString(), FormatDuration(entry.Info.Duration).toStdString())
            << c.path.toStdString();
        closeAndWaitForStop(form);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(PlayerForm, StaysAtEofUntilStopEscapeOrTheCloseBox)
{
    MpegTestFiles files;
    TFileParam entry = entryFor(files.mp3("short.mp3", Mono22k, 0.5, 5900));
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        play(form, entry);
        ASSERT_TRUE(waitForState(form, "Eof")) << form.StateLabel->text().toStdString();
        EXPECT_EQ(form.StreamParametersText->text(), "22050 Hz, 1 Channel, 32 kbps");
        // Everything the library told before it closes the output has reached the window by then.
        QSignalSpy outputClosed(form.XaudioPlayer, &TXaudioPlayer::OnNotifyOutputState);
        form.XaudioPlayer->OutputClose();
        ASSERT_TRUE(outputClosed.wait(Wait));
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
    MpegTestFiles files;
    TFileParam entry = entryFor(files.mp3("stop.mp3", Stereo128, 0.5, 6200));
    TPlayerForm form;
    for (const QString state : {"Playing", "Eof"}) {
        SCOPED_TRACE(state.toStdString());
        play(form, entry);
        ASSERT_TRUE(waitForState(form, state)) << form.StateLabel->text().toStdString();
        // The library stops on its own, not by the window's Stop.
        form.XaudioPlayer->Stop();
        // The closing may need events that are handled after Stop() has returned, so it is waited
        // for. By the time the window is hidden the label must already read "Stopped".
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, Wait));
        EXPECT_EQ(form.StateLabel->text(), "Stopped");
    }
}

TEST(PlayerForm, UnusableLibraryIsToldAndTheWindowStillCloses)
{
    MpegTestFiles files;
    TFileParam entry = entryFor(files.mp3("tone.mp3", Stereo128, 0.5, 6500));
    const QString notALibrary = files.text("libbroken.so", "not a shared library");

    // Two ways for loading to fail: a path where nothing exists, and a file that exists but holds
    // plain text.
    for (const QString& library : {files.path("missing/libxaudio.so"), notALibrary}) {
        SCOPED_TRACE(library.toStdString());
        MessageBoxRecorder boxes;
        TPlayerForm form(nullptr, library);
        play(form, entry);
        // Read straight after play() without waiting, so the state must be set while the window
        // opens. Only the message box may come later.
        EXPECT_EQ(form.StateLabel->text(), "Error");
        // An assertion and not an expectation, because the lines below read shown[0], which must
        // not happen on an empty list.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.empty(); }, Wait));
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Error);
        EXPECT_TRUE(boxes.shown[0].text.contains(library)) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(form.isVisible());
        form.Button1->click();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(PlayerForm, RefusedFileIsToldAndTheWindowStillCloses)
{
    MpegTestFiles files;
    const QString text = files.text("notes.mp3", QByteArray(20000, 'x'));

    for (const QString& path : {files.path("missing.mp3"), text}) {
        SCOPED_TRACE(path.toStdString());
        TFileParam entry = entryFor(path);
        MessageBoxRecorder boxes;
        TPlayerForm form;
        play(form, entry);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.empty(); }, Wait));
        EXPECT_EQ(form.StateLabel->text(), "Error");
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_FALSE(boxes.shown[0].text.isEmpty());
        // Whatever the library told of the failure has come before what it tells of a stop.
        form.XaudioPlayer->Stop();
        ASSERT_TRUE(waitForState(form, "Stopped"));
        EXPECT_EQ(boxes.shown.size(), 1u) << "one box for one failure";
        EXPECT_EQ(form.DirLabel->path(), path);
        form.Button1->click();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(PlayerForm, ALaterPlaybackDoesNotShowTheEarlierFilesTexts)
{
    MpegTestFiles files;
    TFileParam played = entryFor(files.mp3("first.mp3", Stereo128, 2, 6800));
    // A missing file supplies no duration or format of its own, so texts left from the first
    // playback would stay visible.
    TFileParam missing = entryFor(files.path("missing.mp3"));
    MessageBoxRecorder boxes;
    TPlayerForm form;
    play(form, played);
    // The time text has to move away from "00:00:00" first, or the later check for zero would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.TimecodeText->text() == "00:00:01"; }, Wait));
    closeAndWaitForStop(form);

    play(form, missing);
    // Checked before the test waits for anything, so the texts must be reset by opening the
    // window. The same checks after the box show that the failure doesn't bring the old ones back.
    EXPECT_EQ(form.TimecodeText->text(), "00:00:00");
    EXPECT_EQ(form.DurationText->text(), "00:00:00");
    EXPECT_EQ(form.StreamParametersText->text(), "Stream Parameters");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.empty(); }, Wait));
    EXPECT_EQ(form.DurationText->text(), "00:00:00");
    EXPECT_EQ(form.StreamParametersText->text(), "Stream Parameters");
    form.Button1->click();
}

TEST(PlayerForm, NoAudioDeviceIsToldAndTheWindowStillCloses)
{
    // Before Qt Multimedia first looks for devices in this process.
    QTemporaryDir server;
    qputenv("PULSE_SERVER", ("unix:" + server.filePath("no-server")).toUtf8());
    MpegTestFiles files;
    TFileParam entry = entryFor(files.mp3("tone.mp3", Stereo128, 1, 7100));
    MessageBoxRecorder boxes;
    TPlayerForm form;
    play(form, entry);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.empty(); }, Wait));
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_TRUE(boxes.shown[0].text.endsWith("there is no audio output device.")) << boxes.shown[0].text.toStdString();
    EXPECT_FALSE(boxes.shown[0].text.endsWith("..")) << boxes.shown[0].text.toStdString();
    EXPECT_NE(form.StateLabel->text(), "Playing");
    if (form.isVisible())
        form.Button1->click();
    EXPECT_FALSE(form.isVisible());
}

namespace {

// The streams this process has open on the sound server (`pactl list sink-inputs`, by process id).
int OurSinkInputs()
{
    QProcess pactl;
    pactl.start("pactl", {"list", "sink-inputs"});
    // -1 keeps "couldn't ask" apart from "no streams": it satisfies neither the waits for more
    // than 0 nor those for exactly 0, so a failing pactl can't make a test pass.
    if (!pactl.waitForFinished(Wait) || pactl.exitCode() != 0)
        return -1;
    // The quotes belong to the match: process 123 looks for "123" with both quotes and so doesn't
    // count a stream of process 1234.
    const QString ours = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    return int(QString::fromUtf8(pactl.readAllStandardOutput()).count(ours));
}

} // namespace

TEST(PlayerForm, NothingStaysOnTheSoundServerOnceTheWindowHasClosed)
{
    MpegTestFiles files;
    // Four seconds, so that the stream is still open while pactl is started and read, possibly
    // several times.
    TFileParam entry = entryFor(files.mp3("long.mp3", Stereo128, 4, 7400));
    TFileParam shortEntry = entryFor(files.mp3("short.mp3", Mono22k, 0.5, 7400));
    TPlayerForm form;
    const struct {
        const char* way;
        TFileParam* entry;
        const char* state;
        std::function<void(TPlayerForm&)> close;
    } cases[] = {
        {"Stop while playing", &entry, "Playing", [](TPlayerForm& f) { f.Button1->click(); }},
        {"Escape while playing", &entry, "Playing", [](TPlayerForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"close box at the end", &shortEntry, "Eof", [](TPlayerForm& f) { f.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        play(form, *c.entry);
        ASSERT_TRUE(waitForState(form, c.state)) << form.StateLabel->text().toStdString();
        // Proves that there is a stream to release, even at "Eof". Without it the count of 0 after
        // closing could simply mean that none was ever opened.
        ASSERT_TRUE(QTest::qWaitFor([] { return OurSinkInputs() > 0; }, Wait)) << "the playback's stream";
        c.close(form);
        EXPECT_FALSE(form.isVisible());
        // The server may drop the stream a little after the window is hidden, so the count is
        // asked for repeatedly.
        EXPECT_TRUE(QTest::qWaitFor([] { return OurSinkInputs() == 0; }, Wait)) << OurSinkInputs() << " left";
    }
    // A later playback opens the sound device again.
    play(form, entry);
    ASSERT_TRUE(waitForState(form, "Playing")) << form.StateLabel->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return OurSinkInputs() > 0; }, Wait));
    closeAndWaitForStop(form);
}
