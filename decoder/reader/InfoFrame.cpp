#include "reader/InfoFrame.h"

#include <cstring>

namespace {

uint32_t BigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// The CRC-16 of the extension (polynomial 0x8005, reflected, starting at 0).
uint16_t Crc16(std::span<const uint8_t> bytes)
{
    unsigned crc = 0;
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return static_cast<uint16_t>(crc);
}

constexpr size_t ExtensionSize = 36;

} // namespace

std::optional<InfoFrameCount> ReadInfoFrame(std::span<const uint8_t> frame, size_t idOffset)
{
    if (frame.size() < idOffset + 12 || std::memcmp(frame.data() + idOffset, "Info", 4) != 0)
        return std::nullopt;
    const uint32_t flags = BigEndian32(frame.data() + idOffset + 4);
    if (!(flags & 1))
        return std::nullopt;
    InfoFrameCount count;
    count.frames = BigEndian32(frame.data() + idOffset + 8);
    if (count.frames == 0)
        return std::nullopt;

    // The extension follows the fields present: frame count, byte count, table, quality.
    const size_t extension = idOffset + 8 + 4 + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    if (frame.size() < extension + ExtensionSize)
        return count;
    const uint8_t* bytes = frame.data() + extension;
    const uint16_t stored = static_cast<uint16_t>(bytes[34] << 8 | bytes[35]);
    if (Crc16(frame.first(extension + 34)) != stored)
        return count;
    count.delay = uint32_t(bytes[21]) << 4 | bytes[22] >> 4;
    count.padding = uint32_t(bytes[22] & 0x0F) << 8 | bytes[23];
    return count;
}
