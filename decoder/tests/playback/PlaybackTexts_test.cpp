/*
 * Pins the exact texts for durations, timecodes and stream parameters, including values that
 * outgrow the usual two digits.
 */
#include "playback/PlaybackTexts.h"

#include <gtest/gtest.h>

// Hours neither wrap at 24 nor stop at two digits. The largest value, 4294967295, is 1193046 *
// 3600 + 1695, and 1695 seconds are 28:15.
TEST(PlaybackTexts, DurationSplitsIntoUnboundedHoursMinutesSeconds)
{
    const struct {
        uint32_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {3599, "00:59:59"},
        {3725, "01:02:05"},
        {25 * 3600, "25:00:00"},
        {100 * 3600, "100:00:00"},
        {UINT32_MAX, "1193046:28:15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(PlaybackTexts, TimecodePadsEachPartToTwoDigits)
{
    // Two digits are a minimum width: 255 hours keep all three.
    EXPECT_EQ(FormatTimecode(0, 0, 0), "00:00:00");
    EXPECT_EQ(FormatTimecode(1, 2, 3), "01:02:03");
    EXPECT_EQ(FormatTimecode(255, 59, 59), "255:59:59");
}

TEST(PlaybackTexts, StreamParametersNameFrequencyChannelsAndBitrate)
{
    // The arguments are frequency, bit rate, channels; the text names the channels second.
    EXPECT_EQ(FormatStreamParameters(44100, 128, 2), "44100 Hz, 2 Channel, 128 kbps");
    EXPECT_EQ(FormatStreamParameters(22050, 32, 1), "22050 Hz, 1 Channel, 32 kbps");
    // Free-format and variable streams report what the library gives, digits as they are.
    EXPECT_EQ(FormatStreamParameters(48000, 0, 2), "48000 Hz, 2 Channel, 0 kbps");
    EXPECT_EQ(FormatStreamParameters(48000, -1, 2), "48000 Hz, 2 Channel, -1 kbps");
}
