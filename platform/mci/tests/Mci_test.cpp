// The media control strings and their wave audio device, heard through the test server's null sink.
#include "mci/Mci.h"
#include "testing/MonitorRecorder.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A tone made by sox, followed by `silenceSeconds` of silence.
QString toneFile(const QTemporaryDir& dir, const QString& name, int frequency, double seconds,
                 const QStringList& format, double silenceSeconds = 0)
{
    const QString path = dir.filePath(name);
    QStringList args = {"-n"};
    args << format << path << "synth" << QString::number(seconds) << "sine" << QString::number(frequency) << "vol"
         << "0.5";
    // The two values after pad are the silence before and after the tone, so the "0" keeps the
    // tone at the very start and puts all the silence behind it.
    if (silenceSeconds > 0)
        args << "pad"
             << "0" << QString::number(silenceSeconds);
    // ASSERT_EQ can't be used in a function that returns a value. A failing sox therefore marks
    // the test as failed, and the caller still gets the path.
    EXPECT_EQ(QProcess::execute("sox", args), 0) << name.toStdString();
    return path;
}

// Drops the command's own result. A test that cares about the error sends the status command
// itself, as the check after close does.
QString status(const QString& device, const char* item)
{
    QString text;
    mciSendString(QStringLiteral("status %1 %2").arg(device, QLatin1String(item)), &text);
    return text;
}

} // namespace

// Records what is heard from before the test body until recorder.stop(), which ends the recording
// and hands it to toneMilliseconds().
class MciHeard : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(recorder.start()); }
    MonitorRecorder recorder;
    QTemporaryDir dir;
};

TEST_F(MciHeard, PlaysWaveFilesOfEverySampleSizeInTheBackground)
{
    const QStringList formats[] = {
        {"-r", "44100", "-c", "2", "-b", "16"},
        {"-r", "48000", "-c", "1", "-b", "24"},
        {"-r", "22050", "-c", "2", "-b", "8"},
        {"-r", "32000", "-c", "1", "-b", "32"},
    };
    for (const auto& format : formats) {
        SCOPED_TRACE(format.join(' ').toStdString());
        // The silence after the tone has reached the device when the device has taken the whole file.
        const QString path = toneFile(dir, "tone.wav", 8900, 0.5, format, 1.0);
        ASSERT_EQ(mciSendString(QStringLiteral("open \"%1\" alias quarnTest").arg(path)), MciResult::Ok);
        EXPECT_EQ(mciSendString("seek to start quarnTest"), MciResult::Ok);
        EXPECT_EQ(mciSendString("play quarnTest"), MciResult::Ok);
        EXPECT_EQ(status("quarnTest", "mode"), "playing"); // play returned at once
        QTRY_COMPARE_WITH_TIMEOUT(status("quarnTest", "mode"), QString("stopped"), 10000);
        EXPECT_EQ(status("quarnTest", "position"), "1500");
        // Taken by the device is not yet heard: the sound server may still hold it on a loaded
        // machine, and the close would cut it.
        EXPECT_TRUE(recorder.waitForTone(8900, 460));
        EXPECT_EQ(mciSendString("close quarnTest"), MciResult::Ok);
        EXPECT_GE(toneMilliseconds(recorder.stop(), 8900), 460);
        ASSERT_TRUE(recorder.start());
    }
}

// The upper-case extension, the upper-case command words and the three spellings of the alias
// (Long, long, LONG) also check that case makes no difference.
TEST_F(MciHeard, CloseWhilePlayingStopsAtOnce)
{
    const QString path = toneFile(dir, "long.WAV", 9200, 4, {"-r", "44100", "-c", "2", "-b", "16"});
    ASSERT_EQ(mciSendString(QStringLiteral("OPEN \"%1\" ALIAS Long").arg(path)), MciResult::Ok);
    ASSERT_EQ(mciSendString("play long"), MciResult::Ok);
    // Waits for a quarter of the 4 s file to be handed over, so that close surely meets a device
    // that is still playing.
    QTRY_VERIFY_WITH_TIMEOUT(status("long", "position").toInt() >= 1000, 10000);
    EXPECT_EQ(mciSendString("close LONG"), MciResult::Ok);
    // Closing frees the name as well, so a later command no longer finds the device.
    EXPECT_EQ(mciSendString("status long mode"), MciResult::InvalidDeviceName);
    const int heard = toneMilliseconds(recorder.stop(), 9200);
    // The position counts what the sound device has taken, which can run ahead of what is heard,
    // so the lower bound is far below 1000 ms.
    EXPECT_GT(heard, 300);
    // Played to its end, the file would give about 4000 ms of tone; less than 2500 shows that the
    // rest was cut off.
    EXPECT_LT(heard, 2500);
}

// Checks positions and modes without recording, but play must still find a sound device to return
// Ok.
TEST(Mci, StopKeepsThePlaceAndSeekGoesBackToTheStart)
{
    QTemporaryDir dir;
    const QString path = toneFile(dir, "place.wav", 9500, 3, {"-r", "8000", "-c", "1", "-b", "16"});
    ASSERT_EQ(mciSendString(QStringLiteral("open %1").arg(path)), MciResult::Ok); // named by its path
    ASSERT_EQ(mciSendString(QStringLiteral("play %1").arg(path)), MciResult::Ok);
    QTRY_VERIFY_WITH_TIMEOUT(status(path, "position").toInt() >= 500, 10000);
    EXPECT_EQ(mciSendString(QStringLiteral("stop %1").arg(path)), MciResult::Ok);
    // Read after stop, so that it is a resting value to compare with once playing goes on.
    const int stoppedAt = status(path, "position").toInt();
    EXPECT_GE(stoppedAt, 500);
    // Below the full 3000 ms, so it was stop that ended the playing and not the end of the file.
    EXPECT_LT(stoppedAt, 3000);
    EXPECT_EQ(status(path, "mode"), "stopped");
    ASSERT_EQ(mciSendString(QStringLiteral("play %1").arg(path)), MciResult::Ok);
    // At least, not equal: the new stream may already have moved on when the status is read.
    EXPECT_GE(status(path, "position").toInt(), stoppedAt); // goes on from there
    // Sent while the file plays. Seeking has to end the playing too, which is why the mode below
    // is "stopped" and the position stays at 0.
    EXPECT_EQ(mciSendString(QStringLiteral("seek %1 to start").arg(path)), MciResult::Ok);
    EXPECT_EQ(status(path, "position"), "0");
    EXPECT_EQ(status(path, "mode"), "stopped");
    EXPECT_EQ(mciSendString(QStringLiteral("close %1").arg(path)), MciResult::Ok);
}

TEST(Mci, RefusesWhatItCannotOpenOrDo)
{
    QTemporaryDir dir;
    const QString wave = toneFile(dir, "ok.wav", 440, 0.1, {"-r", "8000", "-c", "1", "-b", "16"});
    const QString adpcm = dir.filePath("adpcm.wav");
    // ima-adpcm gives a proper wave file whose samples aren't plain PCM: it opens, and it is play
    // that refuses the format.
    ASSERT_EQ(QProcess::execute(
                  "sox", {"-n", "-r", "8000", "-c", "1", "-e", "ima-adpcm", adpcm, "synth", "0.1", "sine", "440"}),
              0);
    const QString mp3 = dir.filePath("song.mp3");
    ASSERT_TRUE(QFile::copy(wave, mp3)); // the extension picks the device, not the contents
    QFile text(dir.filePath("text.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a wave file");
    // Closing writes out the buffered text, so the open command below finds it in the file.
    text.close();

    // The rows run in order and share state. The ADPCM file opened as "a" stays open until the
    // first "close a": that makes "alias A" a duplicate and gives the status, seek and record rows
    // a device to name. The second "close a" then finds nothing. A row moved out of that span
    // would get another result.
    const struct {
        QString command;
        MciResult result;
    } cases[] = {
        {"stop quarnPrev", MciResult::InvalidDeviceName},
        {"close quarnPrev", MciResult::InvalidDeviceName},
        {"seek to start quarnPrev", MciResult::InvalidDeviceName},
        {"play quarnPrev", MciResult::InvalidDeviceName},
        {QStringLiteral("open \"%1\" alias a").arg(mp3), MciResult::ExtensionNotFound},
        {QStringLiteral("open \"%1\" alias a").arg(dir.filePath("missing.wav")), MciResult::FileNotFound},
        {QStringLiteral("open \"%1\" alias a").arg(text.fileName()), MciResult::InvalidFile},
        {QStringLiteral("open \"%1\" alias a").arg(adpcm), MciResult::Ok},
        {"play a", MciResult::UnsupportedFormat},
        {QStringLiteral("open \"%1\" alias A").arg(wave), MciResult::DuplicateAlias},
        {QStringLiteral("open \"%1\" alias").arg(wave), MciResult::MissingParameter},
        {QStringLiteral("open \"%1\" shareable").arg(wave), MciResult::UnrecognizedKeyword},
        {"status a volume", MciResult::UnrecognizedKeyword},
        {"seek a to end", MciResult::UnrecognizedKeyword},
        {"record a", MciResult::UnrecognizedCommand},
        {"", MciResult::UnrecognizedCommand},
        {"play", MciResult::MissingParameter},
        {"close a", MciResult::Ok},
        {"close a", MciResult::InvalidDeviceName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mciSendString(c.command), c.result) << c.command.toStdString();
}

TEST(Mci, NoSoundServerLetsPlayFailQuietly)
{
    // Before Qt Multimedia first looks for devices in this process.
    QTemporaryDir dir;
    // Names a socket in a new, empty folder where no server listens. The variable stays set for
    // the rest of the process.
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toUtf8());
    const QString wave = toneFile(dir, "ok.wav", 440, 0.1, {"-r", "8000", "-c", "1", "-b", "16"});
    ASSERT_EQ(mciSendString(QStringLiteral("open \"%1\" alias quiet").arg(wave)), MciResult::Ok);
    EXPECT_EQ(mciSendString("play quiet"), MciResult::OutputUnavailable);
    // The failed play leaves the device open and at rest, so its status can be read and it closes
    // as usual.
    EXPECT_EQ(status("quiet", "mode"), "stopped");
    EXPECT_EQ(mciSendString("close quiet"), MciResult::Ok);
}
