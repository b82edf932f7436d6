#pragma once
// The values of a Layer-3 frame header that size and describe the frame (MPEG-1, 2 and 2.5).

#include <cstddef>
#include <cstdint>
#include <optional>

struct Layer3FrameHeader {
    int rate = 0; // samples a second
    int kbps = 0;
    int channels = 0;
    std::size_t length = 0; // bytes of the whole frame, header included
};

// The header at `bytes` (of which `size` are there), or nothing when they don't start a Layer-3 frame.
[[nodiscard]] std::optional<Layer3FrameHeader> readLayer3FrameHeader(const std::uint8_t* bytes, std::size_t size);
