#include "acm/Layer3Frame.h"

namespace {

constexpr int Mpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int LowRateKbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int Mpeg1Rates[] = {44100, 48000, 32000};

// The version bits of a frame at `rate` (3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5) and its rate index, or -1.
struct RateCode {
    int version = -1;
    int index = -1;
};

RateCode rateCode(int rate)
{
    for (const int version : {3, 2, 0}) {
        const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
        for (int index = 0; index < 3; ++index)
            if (Mpeg1Rates[index] / divisor == rate)
                return {version, index};
    }
    return {};
}

std::span<const int> bitratesOf(int version)
{
    return version == 3 ? std::span<const int>(Mpeg1Kbps) : std::span<const int>(LowRateKbps);
}

} // namespace

std::optional<Layer3FrameHeader> ReadLayer3FrameHeader(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0 || ((bytes[1] >> 1) & 3) != 1)
        return std::nullopt;
    const int version = (bytes[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int bitrateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    if (version == 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    Layer3FrameHeader header;
    header.kbps = bitratesOf(version)[static_cast<std::size_t>(bitrateIndex)];
    header.rate = Mpeg1Rates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    header.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
    const int padding = (bytes[2] >> 1) & 1;
    header.length = Layer3FrameLength(header.rate, header.kbps) + static_cast<std::size_t>(padding);
    return header;
}

std::size_t Layer3FrameLength(int rate, int kbps)
{
    return static_cast<std::size_t>((rate >= 32000 ? 144000 : 72000) * kbps / rate);
}

std::size_t Layer3SideInfoSize(int rate, int channels)
{
    if (rate >= 32000)
        return channels == 1 ? 17 : 32;
    return channels == 1 ? 9 : 17;
}

std::span<const int> Layer3Bitrates(int rate)
{
    const RateCode code = rateCode(rate);
    return code.version < 0 ? std::span<const int>() : bitratesOf(code.version).subspan(1);
}

std::optional<std::array<std::uint8_t, 4>> MakeLayer3FrameHeader(int rate, int kbps, int channels)
{
    const RateCode code = rateCode(rate);
    if (code.version < 0)
        return std::nullopt;
    const auto bitrates = bitratesOf(code.version);
    int bitrateIndex = 1;
    while (bitrateIndex < static_cast<int>(bitrates.size()) && bitrates[static_cast<std::size_t>(bitrateIndex)] != kbps)
        ++bitrateIndex;
    if (bitrateIndex == static_cast<int>(bitrates.size()))
        return std::nullopt;
    // Layer III, no CRC; single channel or joint stereo, marked original, as our codec writes them.
    const int mode = channels == 1 ? 3 : 1;
    return std::array<std::uint8_t, 4>{0xFF, static_cast<std::uint8_t>(0xE0 | code.version << 3 | 1 << 1 | 1),
                                       static_cast<std::uint8_t>(bitrateIndex << 4 | code.index << 2),
                                       static_cast<std::uint8_t>(mode << 6 | 1 << 2)};
}
