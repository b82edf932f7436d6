/*
 * Turns plain numbers into display text; a duration is split into parts and goes through the
 * timecode formatter.
 */
#include "playback/PlaybackTexts.h"

QString FormatTimecode(unsigned hours, unsigned minutes, unsigned seconds)
{
    return QString::asprintf("%.2u:%.2u:%.2u", hours, minutes, seconds);
}

QString FormatDuration(uint32_t seconds)
{
    // 3,725 seconds give 1, 125 / 60 = 2 and 5, so "01:02:05".
    return FormatTimecode(seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

QString FormatStreamParameters(uint32_t frequency, int16_t bitrate, uint8_t channels)
{
    return QStringLiteral("%1 Hz, %2 Channel, %3 kbps")
        .arg(QString::number(frequency), QString::number(unsigned{channels}), QString::number(int{bitrate}));
}
