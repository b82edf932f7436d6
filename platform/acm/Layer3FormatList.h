#pragma once
// The Layer-3 formats our codec offers for a PCM input, without asking LAME where the answer is known.

#include "acm/Layer3FormatChoice.h"

#include <vector>

// What layer3FormatsFor gives: from the table made at build time (Layer3KnownFormats.h) when the
// input's rate and channels are in it and the LAME that runs is the one that made it, else asked of
// LAME. Setting up an encoder for each of some forty formats would be most of a short command's time.
std::vector<Layer3Choice> offeredLayer3Formats(const WaveFormat& pcm);
