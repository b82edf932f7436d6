#pragma once
// One libmp3lame encoder, set up for constant bit rate with LAME's high-quality setting and no tags,
// so that what it gives out is a plain Layer-3 stream of exactly its bit rate.

#include <cstdint>
#include <memory>

struct lame_global_struct;

struct LameSetup {
    int inputRate = 0;
    int inputChannels = 0;
    int outputChannels = 0;
    int outputRate = 0; // 0: the rate LAME finds best for the bit rate, never above the input's
    int bitrateKbps = 0;
};

class LameEncoder {
public:
    // Empty when LAME refuses the setup.
    static std::unique_ptr<LameEncoder> create(const LameSetup& setup);

    // What LAME settled on; it may differ from the setup when the pair is not standard.
    int outputRate() const;
    int bitrateKbps() const;
    int outputChannels() const;
    int samplesPerFrame() const;
    int encoderDelay() const;
    // Samples of silence behind the last one that went in; known once flushed.
    int encoderPadding() const;
    int lowpassHz() const;
    // The quality value a Xing-style header gives for these settings.
    int tagQuality() const;
    // LAME's short version, as "LAME3.100".
    static const char* version();

    // Samples are full-scale 32-bit, interleaved when there are two input channels. Return the
    // bytes written to `out`, or a negative LAME error.
    int encode(const int* samples, int frames, std::uint8_t* out, int outSize);
    int flush(std::uint8_t* out, int outSize);

private:
    struct Close {
        void operator()(lame_global_struct* flags) const;
    };
    LameEncoder(lame_global_struct* flags, int inputChannels);

    std::unique_ptr<lame_global_struct, Close> flags_;
    int inputChannels_;
};
