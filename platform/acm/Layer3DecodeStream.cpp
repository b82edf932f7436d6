#include "acm/Layer3DecodeStream.h"

#include "acm/Layer3Frame.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint32_t, 9> Layer3Rates = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
constexpr std::size_t HeaderSize = 4;

// True when the bytes, fewer than a header, could be the start of one.
bool mayStartHeader(std::span<const std::uint8_t> bytes)
{
    return !bytes.empty() && bytes[0] == 0xFF && (bytes.size() < 2 || (bytes[1] & 0xE0) == 0xE0);
}

// How many of `bytes` can be taken without cutting a frame: all of them, unless the bytes end inside
// a frame or inside what may be the header of one; then those last bytes are left.
std::uint32_t wholeFrames(std::span<const std::uint8_t> bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto rest = bytes.subspan(at);
        if (rest.size() < HeaderSize)
            return static_cast<std::uint32_t>(mayStartHeader(rest) ? at : bytes.size());
        const auto frame = ReadLayer3FrameHeader(rest.data(), rest.size());
        if (!frame)
            ++at; // not a frame: junk, which the decoder skips
        else if (frame->length > rest.size())
            return static_cast<std::uint32_t>(at);
        else
            at += frame->length;
    }
    return static_cast<std::uint32_t>(bytes.size());
}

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
    if ((wave.channels != 1 && wave.channels != 2)
        || std::ranges::find(Layer3Rates, wave.samplesPerSec) == Layer3Rates.end())
        return std::nullopt;
    const auto blockAlign = static_cast<std::uint16_t>(wave.channels * 2);
    return WaveFormat{
        WaveFormatTagPcm, wave.channels, wave.samplesPerSec, wave.samplesPerSec * blockAlign, blockAlign, 16, 0};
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
    const std::uint32_t taken = blockAlign ? wholeFrames(source) : header.sourceLength;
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
