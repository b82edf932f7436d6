#pragma once
// The Layer-3 formats of the common PCM layouts (each MPEG sample rate, one or two channels) as the
// libmp3lame the program was built with chooses them. The build makes this table with
// `layer3_known_formats` (tools/), which asks LAME exactly as layer3FormatsFor does; the program uses
// it only while the LAME it runs is that version.

#include "acm/WaveFormat.h"

#include <cstdint>
#include <span>

struct KnownLayer3Layout {
    std::uint32_t samplesPerSec;
    std::uint16_t channels;
    std::span<const MpegLayer3Format> formats; // in the list's order
};

// LameEncoder::version() of the LAME that made the table.
const char* knownLayer3FormatsLameVersion();
std::span<const KnownLayer3Layout> knownLayer3Layouts();
