#pragma once
// The Info frame that leads a constant bit rate Layer-3 stream: a frame without audio, of the
// stream's rate and channels, whose Xing-style header counts the stream's frames and bytes and
// whose encoder extension gives the encoder's delay and padding, so that decoders that read it give
// back exactly the samples that went in. Decoders that don't read it play one frame of silence.
// Its bit rate is the stream's when the header fits into a frame of it, else the lowest that fits.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Layer3StreamFacts {
    int rate = 0;     // samples a second
    int channels = 0; // 1, or 2 for joint stereo
    int kbps = 0;
    std::uint32_t frames = 0;     // audio frames, the Info frame not counted
    std::uint64_t audioBytes = 0; // of those frames
    std::uint16_t audioCrc = 0;   // Layer3Crc16 of those bytes
    int encoderDelay = 0;         // samples before the first one that went in
    int encoderPadding = 0;       // samples after the last one
    std::string encoderVersion;   // short, as "LAME3.100"; the first 9 bytes are kept
    int lowpassHz = 0;
    int quality = 0; // the Xing quality value
};

// The frame; empty when the rate or the bit rate is not a Layer-3 one.
std::vector<std::uint8_t> Layer3InfoFrame(const Layer3StreamFacts& facts);

// The CRC-16 the encoder extension uses (polynomial 0x8005, reflected, starting at 0), continued
// from `crc` over `size` bytes.
std::uint16_t Layer3Crc16(std::uint16_t crc, const std::uint8_t* bytes, std::size_t size);
