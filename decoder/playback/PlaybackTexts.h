#pragma once
// Texts of the playback window: elapsed time, stream length and stream parameters.

#include <QString>
#include <cstdint>

// "hh:mm:ss", each at least two digits.
QString FormatTimecode(unsigned hours, unsigned minutes, unsigned seconds);
// A length in whole seconds as "hh:mm:ss"; hours have no upper limit (100 hours: "100:00:00").
QString FormatDuration(uint32_t seconds);
// "44100 Hz, 2 Channel, 128 kbps".
QString FormatStreamParameters(uint32_t frequency, int16_t bitrate, uint8_t channels);
