// The message beep, heard through the test server's null sink.
#include "systemsound/SystemSound.h"
#include "testing/MonitorRecorder.h"

#include "audio/AudioOutput.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(SystemSound, MessageBeepIsHeardWholeAndCleansUp)
{
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.start());
    systemsound::MessageBeep(1);
    QTRY_COMPARE_WITH_TIMEOUT(qApp->findChildren<AudioOutput*>().size(), 0, 5000);
    const int heard = toneMilliseconds(recorder.stop(), 4700);
    EXPECT_GE(heard, 140);
    EXPECT_LE(heard, 220);
}

TEST(SystemSound, NoSoundServerMeansNoSoundAndNoError)
{
    // Before Qt Multimedia first looks for devices in this process.
    QTemporaryDir dir;
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toUtf8());
    EXPECT_NO_THROW(systemsound::MessageBeep(0));
    EXPECT_TRUE(qApp->findChildren<AudioOutput*>().isEmpty());
}
