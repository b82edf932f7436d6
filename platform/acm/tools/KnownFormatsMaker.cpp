// Writes the C++ source of the table of Layer3KnownFormats.h to standard output: for each MPEG
// sample rate and one or two channels, the formats that layer3FormatsFor finds with this LAME.
#include "acm/Layer3FormatChoice.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::array Rates = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

WaveFormat pcmOf(int rate, int channels)
{
    const auto align = static_cast<std::uint16_t>(channels * 2);
    return WaveFormat{WaveFormatTagPcm, static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate),
                      static_cast<std::uint32_t>(rate) * align, align, 16, 0};
}

void printFormat(const MpegLayer3Format& f)
{
    std::printf("    {{%u, %u, %u, %u, %u, %u, %u}, %u, %u, %u, %u, %u},\n", f.wave.formatTag, f.wave.channels,
                f.wave.samplesPerSec, f.wave.avgBytesPerSec, f.wave.blockAlign, f.wave.bitsPerSample,
                f.wave.extraSize, f.id, f.flags, f.blockSize, f.framesPerBlock, f.codecDelay);
}

} // namespace

int main()
{
    std::printf("// Made by layer3_known_formats at build time; not to be edited.\n"
                "#include \"acm/Layer3KnownFormats.h\"\n\nnamespace {\n\n");
    std::vector<std::string> layouts;
    for (const int rate : Rates)
        for (const int channels : {1, 2}) {
            const auto choices = layer3FormatsFor(pcmOf(rate, channels));
            const std::string name = "formats" + std::to_string(rate) + "_" + std::to_string(channels);
            layouts.push_back(std::to_string(rate) + ", " + std::to_string(channels) + ", "
                              + (choices.empty() ? std::string("{}") : name));
            if (choices.empty())
                continue; // an array can't be empty
            std::printf("const MpegLayer3Format %s[] = {\n", name.c_str());
            for (const Layer3Choice& choice : choices)
                printFormat(choice.format);
            std::printf("};\n\n");
        }
    std::printf("const KnownLayer3Layout layouts[] = {\n");
    for (const std::string& layout : layouts)
        std::printf("    {%s},\n", layout.c_str());
    std::printf("};\n\n} // namespace\n\n"
                "const char* knownLayer3FormatsLameVersion()\n{\n    return \"%s\";\n}\n\n"
                "std::span<const KnownLayer3Layout> knownLayer3Layouts()\n{\n    return layouts;\n}\n",
                LameEncoder::version());
    return 0;
}
