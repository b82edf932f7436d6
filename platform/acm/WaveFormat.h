#pragma once
// Wave format headers in the byte layout they have in files and between the compression manager and
// its codecs: packed, little-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::uint16_t WaveFormatTagPcm = 0x0001;
inline constexpr std::uint16_t WaveFormatTagMpegLayer3 = 0x0055;

// The common 18-byte header: the 16 bytes of a "fmt " chunk and the size of what follows it.
struct WaveFormat {
    static constexpr std::size_t Size = 18;

    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;

    std::array<std::uint8_t, Size> toBytes() const;
    void store(std::span<std::uint8_t, Size> out) const;
    // Empty when fewer than Size bytes are given.
    [[nodiscard]] static std::optional<WaveFormat> fromBytes(std::span<const std::uint8_t> bytes);

    bool operator==(const WaveFormat&) const = default;
};

// The 30-byte Layer-3 format: the header with tag 0x0055 and extra size 12, then the Layer-3 fields.
struct MpegLayer3Format {
    static constexpr std::size_t Size = 30;
    static constexpr std::uint16_t ExtraSize = 12;
    static constexpr std::uint16_t IdMpeg = 1;
    // Padding bits are set as the ISO standard needs them to keep the bit rate exact.
    static constexpr std::uint32_t FlagPaddingIso = 0;

    WaveFormat wave;
    std::uint16_t id = 0;
    std::uint32_t flags = 0;
    std::uint16_t blockSize = 0;
    std::uint16_t framesPerBlock = 0;
    std::uint16_t codecDelay = 0;

    std::array<std::uint8_t, Size> toBytes() const;
    // Empty unless the bytes hold at least Size bytes with tag 0x0055 and extra size 12.
    [[nodiscard]] static std::optional<MpegLayer3Format> fromBytes(std::span<const std::uint8_t> bytes);

    bool operator==(const MpegLayer3Format&) const = default;
};
