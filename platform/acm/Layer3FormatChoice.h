#pragma once
// Which Layer-3 formats our codec makes from a PCM input, and the LAME setup for each.

#include "acm/LameEncoder.h"
#include "acm/WaveFormat.h"

#include <memory>
#include <string>
#include <vector>

struct Layer3Choice {
    MpegLayer3Format format;
    std::string description; // "128 kBit/s, 44,100 Hz, Stereo"
};

// PCM the codec reads: 8-, 16-, 24- or 32-bit integer samples, 1 or 2 channels, 8,000 to 48,000 Hz.
bool isEncodablePcm(const WaveFormat& pcm);

// One format per channel layout (stereo only for a two-channel input, and mono) and standard bit
// rate, each at the MPEG sample rate that suits the bit rate best and is not above the input's.
// Bit rates ascending; below 48 kbit/s mono before stereo, from 48 kbit/s on stereo before mono;
// nothing for input the codec can't read. Asks LAME for each format (an encoder's set-up each, some
// forty a list); offeredLayer3Formats (Layer3FormatList.h) answers the common layouts at once.
std::vector<Layer3Choice> layer3FormatsFor(const WaveFormat& pcm);

// The list's text of a format: "128 kBit/s, 44,100 Hz, Stereo".
std::string describeLayer3Format(const MpegLayer3Format& format);

// An encoder that turns `pcm` into exactly `format`, or empty when the codec can't.
std::unique_ptr<LameEncoder> encoderFor(const WaveFormat& pcm, const MpegLayer3Format& format);
