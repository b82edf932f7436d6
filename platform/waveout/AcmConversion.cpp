/*
 * Converts written audio in a compressed format to what the device takes, in two stages: an ACM
 * stream decodes it to PCM, and a second WaveOutConversion turns that PCM into the device format.
 * acmConversionFor() sets up both stages or returns null; convert() then runs each written block
 * through them and carries incomplete input over to the next call.
 */
#include "waveout/AcmConversion.h"

#include "acm/Acm.h"
#include "acm/WaveFormat.h"

#include <array>
#include <vector>

namespace {

// What one conversion takes at the most; a written block is converted in pieces of this size.
constexpr std::uint32_t SourcePiece = 8192;

class AcmConversion : public WaveOutConversion {
public:
    // Takes over the open stream, which the destructor closes. The header is prepared once, with
    // the full buffer sizes, and reused for every piece.
    AcmConversion(AcmStreamHandle stream, std::uint32_t destinationSize, std::unique_ptr<WaveOutConversion> pcm)
        : stream_(stream)
        , source_(SourcePiece)
        , destination_(destinationSize)
        , pcm_(std::move(pcm))
    {
        header_.source = source_.data();
        header_.sourceLength = SourcePiece;
        header_.destination = destination_.data();
        header_.destinationLength = destinationSize;
        acmStreamPrepareHeader(stream_, header_);
    }
    ~AcmConversion() override
    {
        // The header is unprepared while the stream is still open, and before the buffers it
        // points to are freed.
        acmStreamUnprepareHeader(stream_, header_);
        acmStreamClose(stream_);
    }
    AcmConversion(const AcmConversion&) = delete;
    AcmConversion& operator=(const AcmConversion&) = delete;

    const QAudioFormat& deviceFormat() const override { return pcm_->deviceFormat(); }

    QByteArray convert(std::span<const std::uint8_t> block) override
    {
        // New bytes go behind the carried ones, so a block split between two writes is whole again
        // here.
        carry_.insert(carry_.end(), block.begin(), block.end());
        QByteArray decoded;
        std::size_t at = 0;
        for (;;) {
            const auto piece = std::min<std::size_t>(SourcePiece, carry_.size() - at);
            std::copy_n(carry_.begin() + static_cast<std::ptrdiff_t>(at), piece, source_.begin());
            header_.sourceLength = static_cast<std::uint32_t>(piece);
            // BLOCKALIGN makes the stream take whole blocks only. With blocks of 1024 bytes, 20000
            // bytes go as 8192, 8192 and 3072; the next round takes nothing and 544 bytes stay in
            // carry_.
            if (acmStreamConvert(stream_, header_, ACM_STREAMCONVERTF_BLOCKALIGN) != AcmResult::Ok)
                break;
            decoded.append(reinterpret_cast<const char*>(destination_.data()),
                           static_cast<qsizetype>(header_.destinationLengthUsed));
            at += header_.sourceLengthUsed;
            // What is left is the start of a block whose rest comes with the next write.
            if (header_.sourceLengthUsed == 0 && header_.destinationLengthUsed == 0)
                break;
        }
        carry_.erase(carry_.begin(), carry_.begin() + static_cast<std::ptrdiff_t>(at));
        return pcm_->convert(
            {reinterpret_cast<const std::uint8_t*>(decoded.constData()), static_cast<std::size_t>(decoded.size())});
    }

private:
    AcmStreamHandle stream_;
    // Points into source_ and destination_, so neither vector may be resized while the header is
    // prepared.
    AcmStreamHeader header_;
    std::vector<std::uint8_t> source_;
    std::vector<std::uint8_t> destination_;
    std::vector<std::uint8_t> carry_; // the written bytes not yet taken by the stream
    std::unique_ptr<WaveOutConversion> pcm_;
};

} // namespace

std::unique_ptr<WaveOutConversion> acmConversionFor(std::span<const std::uint8_t> format)
{
    std::array<std::uint8_t, 64> pcmFormat{};
    // Only the format tag is filled in; the suggestion is bound to it and supplies the remaining
    // fields.
    pcmFormat[0] = static_cast<std::uint8_t>(WaveFormatTagPcm);
    if (acmFormatSuggest(format, pcmFormat, ACM_FORMATSUGGESTF_WFORMATTAG) != AcmResult::Ok)
        return nullptr;
    auto pcm = conversionFor(pcmFormat);
    AcmStreamHandle stream;
    // The PCM stage is tested first, so no stream is opened when it is missing.
    if (!pcm || acmStreamOpen(stream, format, pcmFormat, 0) != AcmResult::Ok)
        return nullptr;
    std::uint32_t destinationSize = 0;
    // Asks how much output a full source piece can give, which sizes the destination buffer. On
    // failure the stream has no owner yet and is closed here.
    if (acmStreamSize(stream, SourcePiece, destinationSize, ACM_STREAMSIZEF_SOURCE) != AcmResult::Ok) {
        acmStreamClose(stream);
        return nullptr;
    }
    return std::make_unique<AcmConversion>(stream, destinationSize, std::move(pcm));
}
