#include "acm/Layer3Frames.h"

#include <array>

namespace {

constexpr std::size_t HeaderSize = 4;

// Bit rates in kbit/s by bit rate index, for MPEG-1 and for the low sampling frequencies.
constexpr std::array<std::uint32_t, 15> Mpeg1Kbps = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<std::uint32_t, 15> LowRateKbps = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr std::array<std::uint32_t, 3> Mpeg1Rates = {44100, 48000, 32000};

// True when the bytes, fewer than a header, could be the start of one.
bool mayStartHeader(std::span<const std::uint8_t> bytes)
{
    return !bytes.empty() && bytes[0] == 0xFF && (bytes.size() < 2 || (bytes[1] & 0xE0) == 0xE0);
}

} // namespace

bool isLayer3SampleRate(std::uint32_t rate)
{
    for (const std::uint32_t mpeg1Rate : Mpeg1Rates)
        for (const unsigned shift : {0, 1, 2})
            if (rate == mpeg1Rate >> shift)
                return true;
    return false;
}

std::uint32_t layer3FrameLength(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < HeaderSize || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0)
        return 0;
    const unsigned version = (bytes[1] >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5, 1: reserved
    const unsigned layer = (bytes[1] >> 1) & 3;   // 1: Layer III
    const unsigned bitrateIndex = bytes[2] >> 4;
    const unsigned rateIndex = (bytes[2] >> 2) & 3;
    const unsigned padding = (bytes[2] >> 1) & 1;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    const bool mpeg1 = version == 3;
    const std::uint32_t bitrate = 1000 * (mpeg1 ? Mpeg1Kbps : LowRateKbps)[bitrateIndex];
    const std::uint32_t rate = Mpeg1Rates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    // A frame holds 1152 samples in MPEG-1 and 576 otherwise: 144 or 72 bytes per bit a sample.
    return (mpeg1 ? 144 : 72) * bitrate / rate + padding;
}

std::uint32_t wholeLayer3Frames(std::span<const std::uint8_t> bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto rest = bytes.subspan(at);
        if (rest.size() < HeaderSize)
            return static_cast<std::uint32_t>(mayStartHeader(rest) ? at : bytes.size());
        const std::uint32_t length = layer3FrameLength(rest);
        if (length == 0)
            ++at; // not a frame: junk, which the decoder skips
        else if (length > rest.size())
            return static_cast<std::uint32_t>(at);
        else
            at += length;
    }
    return static_cast<std::uint32_t>(bytes.size());
}
