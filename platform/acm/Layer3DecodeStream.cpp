#include "acm/Layer3DecodeStream.h"

#include "acm/Layer3Frames.h"

#include <algorithm>

namespace {

constexpr std::uint32_t SamplesPerMpeg1Frame = 1152;

// The most samples one byte of a stream at `rate` can stand for: a frame of the lowest bit rate,
// 32 kbit/s in MPEG-1 and 8 kbit/s at the low rates.
std::uint32_t mostSamplesPerByte(std::uint32_t rate)
{
    return rate >= 32000 ? (rate + 3999) / 4000 : (rate + 999) / 1000;
}

} // namespace

std::optional<WaveFormat> decodedPcmFor(const MpegLayer3Format& layer3)
{
    const auto& wave = layer3.wave;
    if ((wave.channels != 1 && wave.channels != 2) || !isLayer3SampleRate(wave.samplesPerSec))
        return std::nullopt;
    const auto blockAlign = static_cast<std::uint16_t>(wave.channels * 2);
    return WaveFormat{WaveFormatTagPcm, wave.channels, wave.samplesPerSec, wave.samplesPerSec * blockAlign,
                      blockAlign, 16, 0};
}

Layer3DecodeStream::Layer3DecodeStream(const WaveFormat& destination, std::unique_ptr<Mpg123Decoder> decoder)
    : destination_(destination)
    , decoder_(std::move(decoder))
{
}

std::uint32_t Layer3DecodeStream::destinationSizeFor(std::uint32_t sourceBytes) const
{
    // Room for a frame begun before these bytes and one the decoder still holds.
    const std::uint64_t samples = std::uint64_t(sourceBytes) * mostSamplesPerByte(destination_.samplesPerSec)
        + 2 * SamplesPerMpeg1Frame;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(samples * destination_.blockAlign, UINT32_MAX));
}

AcmResult Layer3DecodeStream::convert(AcmStreamHeader& header, std::uint32_t flags)
{
    const bool end = flags & ACM_STREAMCONVERTF_END;
    const std::span source(header.source, header.sourceLength);
    if (ended_ && !source.empty())
        return AcmResult::NotPossible; // nothing comes after the end
    // Under the block-align flag a frame cut off at the end of the source is left for the next
    // conversion; otherwise the decoder keeps it until its rest comes (or drops it at the end).
    const bool blockAlign = (flags & ACM_STREAMCONVERTF_BLOCKALIGN) && !end;
    const std::uint32_t taken = blockAlign ? wholeLayer3Frames(source) : header.sourceLength;
    decoder_->decode(source.first(taken), pending_);
    if (end)
        ended_ = true;

    // Whole sample frames only; what does not fit waits for the next conversion.
    const std::size_t room = header.destinationLength - header.destinationLength % destination_.blockAlign;
    const std::size_t given = std::min(room, pending_.size() - pendingAt_);
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_), given, header.destination);
    pendingAt_ += given;
    if (pendingAt_ == pending_.size()) {
        pending_.clear();
        pendingAt_ = 0;
    }
    header.sourceLengthUsed = taken;
    header.destinationLengthUsed = static_cast<std::uint32_t>(given);
    return AcmResult::Ok;
}
