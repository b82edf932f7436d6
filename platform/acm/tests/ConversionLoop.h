#pragma once
// Conversions through the manager, driven as the programs drive them.

#include "acm/Acm.h"
#include "acm/WaveFormat.h"

#include <cstdint>
#include <span>
#include <vector>

WaveFormat pcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits);

// The PCM format a driver suggests for `source`; fails the test when none does.
WaveFormat suggestedPcm(std::span<const std::uint8_t> source);

// Runs all of `input` through a stream from `source` to `destination`: blocks of at most `block`
// bytes with the block-align flag while input remains, the unused bytes moved to the front, then
// the end flag until nothing more comes. The destination buffer holds `destinationSize` bytes, or
// (0) what the stream names for a block. Fails the test when the stream can't be opened.
std::vector<std::uint8_t> convertAll(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination,
                                     std::span<const std::uint8_t> input, std::uint32_t block = 2048,
                                     std::uint32_t destinationSize = 0);
