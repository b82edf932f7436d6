#include "waveout/WaveOutConversion.h"

#include "waveout/AcmConversion.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr std::uint16_t PcmTag = 1;
constexpr std::uint16_t ExtensibleTag = 0xFFFE;
// The rest of the PCM sub-format's GUID after its first four bytes (00000001-0000-0010-8000-00AA00389B71).
constexpr std::uint8_t PcmGuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Plain PCM: tag 1, or the extensible header that names PCM as its sub-format (as files of more than
// 16 bits or 2 channels usually have it).
bool isPcm(std::span<const std::uint8_t> format)
{
    const auto tag = qFromLittleEndian<std::uint16_t>(format.data());
    if (tag == PcmTag)
        return true;
    return tag == ExtensibleTag && format.size() >= 40 && qFromLittleEndian<std::uint32_t>(format.data() + 24) == PcmTag
        && std::memcmp(format.data() + 28, PcmGuidTail, sizeof PcmGuidTail) == 0;
}

// Plain PCM. The only change is to 24-bit samples, which go to the device as the top three bytes of
// 32-bit ones.
class PcmConversion : public WaveOutConversion {
public:
    PcmConversion(int rate, int channels, int bits)
        : bytesPerSample_(bits / 8)
    {
        format_.setSampleRate(rate);
        format_.setChannelCount(channels);
        format_.setSampleFormat(bits == 8    ? QAudioFormat::UInt8
                                : bits == 16 ? QAudioFormat::Int16
                                             : QAudioFormat::Int32);
        frameBytes_ = bytesPerSample_ * channels;
    }

    const QAudioFormat& deviceFormat() const override { return format_; }

    QByteArray convert(std::span<const std::uint8_t> block) override
    {
        carry_.append(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()));
        const qsizetype whole = carry_.size() - carry_.size() % frameBytes_;
        QByteArray out;
        if (bytesPerSample_ != 3) {
            out = carry_.left(whole);
        } else {
            out.resize(whole / 3 * 4);
            char* to = out.data();
            for (qsizetype at = 0; at < whole; at += 3, to += 4) {
                to[0] = 0;
                std::memcpy(to + 1, carry_.constData() + at, 3);
            }
        }
        carry_.remove(0, whole);
        return out;
    }

private:
    QAudioFormat format_;
    int bytesPerSample_;
    int frameBytes_ = 1;
    QByteArray carry_; // the start of a frame whose rest is in the next block
};

} // namespace

std::unique_ptr<WaveOutConversion> conversionFor(std::span<const std::uint8_t> format)
{
    if (format.size() < 16)
        return nullptr;
    const auto* bytes = format.data();
    const auto channels = qFromLittleEndian<std::uint16_t>(bytes + 2);
    const auto rate = qFromLittleEndian<std::uint32_t>(bytes + 4);
    const auto blockAlign = qFromLittleEndian<std::uint16_t>(bytes + 12);
    const auto bits = qFromLittleEndian<std::uint16_t>(bytes + 14);
    const bool sampleSize = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (!isPcm(format))
        return acmConversionFor(format);
    if (!sampleSize || channels == 0 || rate == 0 || rate > 384000 || blockAlign != channels * bits / 8)
        return nullptr;
    return std::make_unique<PcmConversion>(static_cast<int>(rate), channels, bits);
}
