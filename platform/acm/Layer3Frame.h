#pragma once
// The values of a Layer-3 frame header that size and describe the frame (MPEG-1, 2 and 2.5), and
// the header of a frame of given values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct Layer3FrameHeader {
    int rate = 0; // samples a second
    int kbps = 0;
    int channels = 0;
    std::size_t length = 0; // bytes of the whole frame, header included
};

// The header at `bytes` (of which `size` are there), or nothing when they don't start a Layer-3 frame.
[[nodiscard]] std::optional<Layer3FrameHeader> ReadLayer3FrameHeader(const std::uint8_t* bytes, std::size_t size);

// Bytes of a frame without its padding byte at a Layer-3 `rate` and `kbps`.
std::size_t Layer3FrameLength(int rate, int kbps);
// Bytes of the side information behind the header (without CRC).
std::size_t Layer3SideInfoSize(int rate, int channels);
// The bit rates of Layer-3 frames at `rate`, lowest first; none for a rate that has no frames.
std::span<const int> Layer3Bitrates(int rate);
// The header of a frame without padding or CRC, single channel or joint stereo, marked original;
// nothing for a rate or a bit rate that Layer 3 doesn't have.
std::optional<std::array<std::uint8_t, 4>> MakeLayer3FrameHeader(int rate, int kbps, int channels);
