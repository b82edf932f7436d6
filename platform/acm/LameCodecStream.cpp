#include "acm/LameCodecStream.h"

#include "acm/Layer3Frame.h"
#include "acm/Layer3InfoFrame.h"

#include <QtEndian>

#include <algorithm>

namespace {

// LAME's bound for what one call can give out: 1.25 bytes a sample plus room for its buffered frames.
std::uint32_t lameOutputBound(std::uint32_t frames)
{
    return frames + frames / 4 + 7200;
}

} // namespace

LameCodecStream::LameCodecStream(const WaveFormat& source, std::unique_ptr<LameEncoder> encoder)
    : source_(source)
    , encoder_(std::move(encoder))
{
}

std::uint32_t LameCodecStream::destinationSizeFor(std::uint32_t sourceBytes) const
{
    return lameOutputBound(sourceBytes / source_.blockAlign);
}

AcmResult LameCodecStream::convert(AcmStreamHeader& header, std::uint32_t flags)
{
    const bool end = flags & ACM_STREAMCONVERTF_END;
    const std::uint32_t frames = header.sourceLength / source_.blockAlign;
    if (ended_) {
        // Only the tail of a partial block may still come after the end, and what did not fit.
        if (frames > 0)
            return AcmResult::NotPossible;
        header.sourceLengthUsed = header.sourceLength;
        header.destinationLengthUsed = release(header.destination, header.destinationLength);
        return AcmResult::Ok;
    }
    if (header.destinationLength < lameOutputBound(frames))
        return AcmResult::InvalidParam;

    unpack(header.source, static_cast<int>(frames));
    encoded_.resize(header.destinationLength);
    const int encodedSize = static_cast<int>(encoded_.size());
    int produced = 0;
    if (frames > 0) {
        produced = encoder_->encode(samples_.data(), static_cast<int>(frames), encoded_.data(), encodedSize);
        if (produced < 0)
            return AcmResult::NotPossible;
        anySamples_ = true;
    }
    if (end) {
        // Without a single sample there is nothing to flush: an empty input gives an empty stream.
        const int flushed = anySamples_ ? encoder_->flush(encoded_.data() + produced, encodedSize - produced) : 0;
        if (flushed < 0)
            return AcmResult::NotPossible;
        produced += flushed;
        ended_ = true;
    }
    held_.insert(held_.end(), encoded_.begin(), encoded_.begin() + produced);
    // Whole blocks only under the block-align flag; otherwise the tail of a partial block is dropped.
    const bool blockAlign = (flags & ACM_STREAMCONVERTF_BLOCKALIGN) && !end;
    header.sourceLengthUsed = blockAlign ? frames * source_.blockAlign : header.sourceLength;
    header.destinationLengthUsed = release(header.destination, header.destinationLength);
    return AcmResult::Ok;
}

std::uint32_t LameCodecStream::release(std::uint8_t* out, std::uint32_t outSize)
{
    std::size_t given = 0;
    std::uint32_t frames = 0;
    while (given < held_.size()) {
        const std::size_t rest = held_.size() - given;
        const auto frame = ReadLayer3FrameHeader(held_.data() + given, rest);
        if (frame && frame->length <= rest) {
            if (given + frame->length > outSize)
                break;
            given += frame->length;
            ++frames;
            continue;
        }
        // Not frames after all (nothing to wait for), or what the end leaves: it goes as it is.
        if (ended_ || (!frame && rest >= 4))
            given = std::min<std::size_t>(held_.size(), outSize);
        break;
    }
    framesOut_ += frames;
    bytesOut_ += given;
    crcOut_ = Layer3Crc16(crcOut_, held_.data(), given);
    std::copy(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(given), out);
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(given));
    return static_cast<std::uint32_t>(given);
}

std::optional<AcmStreamTally> LameCodecStream::tally() const
{
    Layer3StreamFacts facts;
    facts.rate = encoder_->outputRate();
    facts.channels = encoder_->outputChannels();
    facts.kbps = encoder_->bitrateKbps();
    facts.frames = framesOut_;
    facts.audioBytes = bytesOut_;
    facts.audioCrc = crcOut_;
    // A stream left before its end holds samples up to its last frame's end, and no padding.
    const std::int64_t samples = std::int64_t(framesOut_) * encoder_->samplesPerFrame();
    facts.encoderDelay = static_cast<int>(std::min<std::int64_t>(encoder_->encoderDelay(), samples));
    facts.encoderPadding = ended_ && held_.empty() ? encoder_->encoderPadding() : 0;
    facts.encoderVersion = LameEncoder::version();
    facts.lowpassHz = encoder_->lowpassHz();
    facts.quality = encoder_->tagQuality();
    AcmStreamTally tally;
    tally.sampleFrames = static_cast<std::uint64_t>(
        std::max<std::int64_t>(0, samples - facts.encoderDelay - facts.encoderPadding));
    tally.infoFrame = Layer3InfoFrame(facts);
    return tally;
}

void LameCodecStream::unpack(const std::uint8_t* source, int frames)
{
    const std::size_t count = static_cast<std::size_t>(frames) * source_.channels;
    samples_.resize(count);
    int* out = samples_.data();
    switch (source_.bitsPerSample) {
    case 8: // unsigned, centred on 128
        for (std::size_t i = 0; i < count; ++i)
            out[i] = (int(source[i]) - 128) * (1 << 24);
        break;
    case 16:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = int(qFromLittleEndian<qint16>(source + 2 * i)) * (1 << 16);
        break;
    case 24:
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* s = source + 3 * i;
            out[i] = static_cast<int>(std::uint32_t(s[0]) << 8 | std::uint32_t(s[1]) << 16 | std::uint32_t(s[2]) << 24);
        }
        break;
    default: // 32
        for (std::size_t i = 0; i < count; ++i)
            out[i] = qFromLittleEndian<qint32>(source + 4 * i);
        break;
    }
}
