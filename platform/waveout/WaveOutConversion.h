#pragma once
// What the wave output does to a wave format's data on its way to the sound device: the device's
// own sample format, and the blocks turned into it.

#include <QAudioFormat>
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <span>

class WaveOutConversion {
public:
    virtual ~WaveOutConversion() = default;
    virtual const QAudioFormat& deviceFormat() const = 0;
    // The device's samples for the next block of the stream, whole frames only: what is left of a
    // frame waits for the next block.
    virtual QByteArray convert(std::span<const std::uint8_t> block) = 0;
};

// The conversion for `format` (a wave format header in its byte layout), or empty when the wave
// output can't play it. Plain PCM of 8, 16, 24 or 32 bits (also in the extensible header) is played as
// it is, 24-bit samples widened to 32 bits, which the device takes. Any other format is played when
// an installed codec driver converts it to such PCM (AcmConversion.h).
std::unique_ptr<WaveOutConversion> conversionFor(std::span<const std::uint8_t> format);
