#pragma once
// Where Layer-3 frames end in a piece of a stream, so that a conversion can take whole frames only.

#include <cstdint>
#include <span>

// The sampling frequencies of MPEG-1, MPEG-2 and MPEG-2.5.
bool isLayer3SampleRate(std::uint32_t rate);

// The length of a Layer-3 frame whose header starts `bytes`, padding included; 0 when the bytes
// don't start with a header of a standard bit rate.
std::uint32_t layer3FrameLength(std::span<const std::uint8_t> bytes);

// How many of `bytes` can be taken without cutting a frame: all of them, unless the bytes end
// inside a frame or inside what may be the header of one; then those last bytes are left.
std::uint32_t wholeLayer3Frames(std::span<const std::uint8_t> bytes);
