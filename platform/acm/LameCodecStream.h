#pragma once
// A conversion stream of our Layer-3 codec: PCM in, a constant bit rate Layer-3 stream out.

#include "acm/AcmDriver.h"
#include "acm/LameEncoder.h"
#include "acm/WaveFormat.h"

#include <vector>

class LameCodecStream : public AcmCodecStream {
public:
    LameCodecStream(const WaveFormat& source, std::unique_ptr<LameEncoder> encoder);

    std::uint32_t destinationSizeFor(std::uint32_t sourceBytes) const override;
    AcmResult convert(AcmStreamHeader& header, std::uint32_t flags) override;

private:
    // Widens `frames` sample frames to full-scale 32-bit samples in samples_.
    void unpack(const std::uint8_t* source, int frames);

    WaveFormat source_;
    std::unique_ptr<LameEncoder> encoder_;
    std::vector<int> samples_;
    bool anySamples_ = false;
    bool ended_ = false;
};
