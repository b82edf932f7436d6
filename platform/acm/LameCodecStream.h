#pragma once
// A conversion stream of our Layer-3 codec: PCM in, a constant bit rate Layer-3 stream out. It gives
// out whole frames only, holding back the start of a frame until its last byte is there, so that a
// stream left before its end (a cancelled run) still ends on a whole frame; the end flag gives out
// the rest. Its tally counts the frames given out so far and leads them with an Info frame (Layer3InfoFrame.h).

#include "acm/AcmDriver.h"
#include "acm/LameEncoder.h"
#include "acm/WaveFormat.h"

#include <vector>

class LameCodecStream : public AcmCodecStream {
public:
    LameCodecStream(const WaveFormat& source, std::unique_ptr<LameEncoder> encoder);

    std::uint32_t destinationSizeFor(std::uint32_t sourceBytes) const override;
    AcmResult convert(AcmStreamHeader& header, std::uint32_t flags) override;
    std::optional<AcmStreamTally> tally() const override;

private:
    // Widens `frames` sample frames to full-scale 32-bit samples in samples_.
    void unpack(const std::uint8_t* source, int frames);
    // Moves to `out` the held bytes that are whole frames (all of them once ended), as many as fit.
    std::uint32_t release(std::uint8_t* out, std::uint32_t outSize);

    WaveFormat source_;
    std::unique_ptr<LameEncoder> encoder_;
    std::vector<int> samples_;
    std::vector<std::uint8_t> encoded_; // what LAME gave in this call
    std::vector<std::uint8_t> held_;    // given by LAME, not yet given out
    bool anySamples_ = false;
    bool ended_ = false;
    // What has been given out: whole frames, bytes and their CRC.
    std::uint32_t framesOut_ = 0;
    std::uint64_t bytesOut_ = 0;
    std::uint16_t crcOut_ = 0;
};
