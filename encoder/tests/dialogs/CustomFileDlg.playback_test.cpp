// The input chooser's PLAY and STOP, heard through the test server's null sink.
#include "dialogs/CustomFileDlg.h"

#include "dialogs/ResourceIds.h"
#include "mci/Mci.h"
#include "testing/MonitorRecorder.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A tone followed by a second of silence: when the device has taken the whole file, the tone has
// reached the sink.
QString tone(const QTemporaryDir& dir, const QString& name, int frequency, double seconds)
{
    const QString path = dir.filePath(name);
    EXPECT_EQ(
        QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", QString::number(seconds),
                                  "sine", QString::number(frequency), "vol", "0.5", "pad", "0", "1"}),
        0);
    return path;
}

// Milliseconds of the file the chooser's device has handed to the sound device.
int playedMs()
{
    QString position;
    mciSendString(QStringLiteral("status quarnPrev position"), &position);
    return position.toInt();
}

bool playing()
{
    QString mode;
    return mciSendString(QStringLiteral("status quarnPrev mode"), &mode) == MciResult::Ok && mode == "playing";
}

// The first 20 ms window from which `samples` carry `frequency`, or the end.
std::size_t onset(const std::vector<qint16>& samples, double frequency)
{
    const std::size_t window = MonitorRecorder::SampleRate / 50;
    for (std::size_t start = 0; start + window <= samples.size(); start += window)
        if (toneMilliseconds({samples.begin() + qsizetype(start), samples.begin() + qsizetype(start + window)},
                             frequency)
            > 0)
            return start;
    return samples.size();
}

class InputChooserPlayback : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(recorder.start());
        chooser->show();
    }
    void name(const QString& file) { chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file); }
    void press(int id) { chooser->findChild<QToolButton*>(ControlName(id))->click(); }

    MonitorRecorder recorder;
    QTemporaryDir dir;
    std::unique_ptr<CCustomFileDlg> chooser = CCustomFileDlg::InputChooser(nullptr, dir.path());
};

TEST_F(InputChooserPlayback, PlayOnASecondFileStopsTheFirstBeforeTheSecondStarts)
{
    tone(dir, QStringLiteral("first.wav"), 9800, 4);
    tone(dir, QStringLiteral("second.wav"), 10100, 0.6);
    name(QStringLiteral("first.wav"));
    press(IdcPlay);
    ASSERT_TRUE(QTest::qWaitFor([] { return playedMs() >= 1000; }, 10000));
    name(QStringLiteral("second.wav"));
    press(IdcPlay);
    ASSERT_TRUE(QTest::qWaitFor([] { return !playing(); }, 10000));
    press(IdcStop);
    const auto samples = recorder.stop();
    const int first = toneMilliseconds(samples, 9800);
    EXPECT_GE(first, 300);
    EXPECT_LT(first, 3000);
    EXPECT_GE(toneMilliseconds(samples, 10100), 400);
    const std::size_t second = onset(samples, 10100);
    ASSERT_LT(second, samples.size());
    // Give or take a window at the change.
    EXPECT_LE(toneMilliseconds({samples.begin() + qsizetype(second), samples.end()}, 9800), 40);
}

TEST_F(InputChooserPlayback, ClosingTheChooserStopsThePlayback)
{
    tone(dir, QStringLiteral("long.wav"), 10400, 4);
    name(QStringLiteral("long.wav"));
    press(IdcPlay);
    ASSERT_TRUE(QTest::qWaitFor([] { return playedMs() >= 500; }, 10000));
    chooser->reject();
    EXPECT_FALSE(playing());
    EXPECT_EQ(mciSendString(QStringLiteral("status quarnPrev mode")), MciResult::InvalidDeviceName);
    EXPECT_LT(toneMilliseconds(recorder.stop(), 10400), 3000);
}

} // namespace
