#pragma once
// The wave mapper's way with a format the device can't play as it is: the compression manager finds
// a driver that converts it to PCM, each block goes through that driver's stream, and the PCM is
// played.

#include "waveout/WaveOutConversion.h"

// Empty when no installed driver converts `format` (a wave format header in its byte layout) to PCM
// the wave output plays.
std::unique_ptr<WaveOutConversion> acmConversionFor(std::span<const std::uint8_t> format);
