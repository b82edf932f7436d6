// The progress line of a command line run on a terminal.
#include "cli/BatchProgress.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchProgress, WeighsFilesByTheirSizeAndTellsSpeedAndTimeLeft)
{
    BatchProgress progress;
    progress.AddFile(3000, 30); // 0
    progress.AddFile(1000, 10); // 1
    progress.AddFile(4000, 40); // 2
    progress.AddFile(2000, 20); // 3
    EXPECT_EQ(progress.Line(0), "Files 0 of 4 done, 0%");

    progress.SetFraction(0, 0.5); // 1500 of 10000 bytes, 15 s of audio
    progress.SetFraction(1, 1.0); // 1000 more, 10 s
    EXPECT_DOUBLE_EQ(progress.Fraction(), 0.25);
    // 25 s of audio in 5 s: 5x; a quarter in 5 s leaves three quarters, 15 s.
    EXPECT_EQ(progress.Line(5), "Files 0 of 4 done, 25%, 5.0x real time, 0:15 left");

    progress.FileEnded(1, true);
    progress.FileEnded(3, false); // skipped: its bytes don't wait to be decoded
    EXPECT_DOUBLE_EQ(progress.Fraction(), 2500.0 / 8000.0);
    EXPECT_EQ(progress.Line(5), "Files 2 of 4 done, 31%, 5.0x real time, 0:11 left");

    progress.FileEnded(0, true);
    progress.FileEnded(2, true);
    progress.SetFraction(2, 0.1); // after its end a late position changes nothing
    EXPECT_EQ(progress.Line(8), "Files 4 of 4 done, 100%, 10.0x real time");
}

TEST(BatchProgress, LongRunsShowHours)
{
    BatchProgress progress;
    progress.AddFile(1000, 36000);
    progress.SetFraction(0, 0.1);
    EXPECT_EQ(progress.Line(400), "Files 0 of 1 done, 10%, 9.0x real time, 1:00:00 left");
}

} // namespace
