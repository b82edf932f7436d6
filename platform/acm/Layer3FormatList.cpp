#include "acm/Layer3FormatList.h"

#include "acm/Layer3KnownFormats.h"

#include <algorithm>
#include <cstring>

std::vector<Layer3Choice> offeredLayer3Formats(const WaveFormat& pcm)
{
    if (!isEncodablePcm(pcm) || std::strcmp(LameEncoder::version(), knownLayer3FormatsLameVersion()) != 0)
        return layer3FormatsFor(pcm);
    const auto layouts = knownLayer3Layouts();
    const auto known = std::ranges::find_if(layouts, [&](const KnownLayer3Layout& layout) {
        return layout.samplesPerSec == pcm.samplesPerSec && layout.channels == pcm.channels;
    });
    if (known == layouts.end())
        return layer3FormatsFor(pcm);
    std::vector<Layer3Choice> choices;
    choices.reserve(known->formats.size());
    for (const MpegLayer3Format& format : known->formats)
        choices.push_back({format, describeLayer3Format(format)});
    return choices;
}
