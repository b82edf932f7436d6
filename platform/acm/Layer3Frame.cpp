#include "acm/Layer3Frame.h"

std::optional<Layer3FrameHeader> readLayer3FrameHeader(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 4 || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0 || ((bytes[1] >> 1) & 3) != 1)
        return std::nullopt;
    const int version = (bytes[1] >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int bitrateIndex = bytes[2] >> 4;
    const int rateIndex = (bytes[2] >> 2) & 3;
    if (version == 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;
    static const int mpeg1Kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int lowRateKbps[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int rates[] = {44100, 48000, 32000};
    Layer3FrameHeader header;
    header.kbps = version == 3 ? mpeg1Kbps[bitrateIndex] : lowRateKbps[bitrateIndex];
    header.rate = rates[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
    header.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
    const int padding = (bytes[2] >> 1) & 1;
    header.length = static_cast<std::size_t>((version == 3 ? 144000 : 72000) * header.kbps / header.rate + padding);
    return header;
}
