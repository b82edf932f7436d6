#pragma once
// A conversion stream of our Layer-3 codec the other way: a Layer-3 stream in, 16-bit PCM of the
// same sample rate and channel count out.

#include "acm/AcmDriver.h"
#include "acm/Mpg123Decoder.h"
#include "acm/WaveFormat.h"

#include <optional>
#include <vector>

class Layer3DecodeStream : public AcmCodecStream {
public:
    Layer3DecodeStream(const WaveFormat& destination, std::unique_ptr<Mpg123Decoder> decoder);

    std::uint32_t destinationSizeFor(std::uint32_t sourceBytes) const override;
    AcmResult convert(AcmStreamHeader& header, std::uint32_t flags) override;

private:
    WaveFormat destination_;
    std::unique_ptr<Mpg123Decoder> decoder_;
    // Decoded PCM from pendingAt_ on did not fit into an earlier destination; it goes out first.
    std::vector<std::uint8_t> pending_;
    std::size_t pendingAt_ = 0;
    bool ended_ = false;
};

// The PCM our codec decodes a Layer-3 format to, or empty when it can't decode the format.
[[nodiscard]] std::optional<WaveFormat> decodedPcmFor(const MpegLayer3Format& layer3);
