// The Layer-3 formats that the installed codecs offer for the input, and the three presets.

#include "engine/Layer3Encoder.h"

#include <algorithm>
#include <cstring>

namespace {

// The format list's rule for the presets: the highest rate not above `limit`, starting from the
// lowest; with `preferChannels`, more channels win among equal rates.
int bestAtMost(const std::vector<FormatRecord>& formats, int lowest, std::uint32_t limit, bool preferChannels)
{
    // With a limit of 3000 and rates 1000, 2000, 3000 mono, 3000 stereo and 4000, best moves from
    // 1000 to 2000 and to 3000 mono; the stereo one replaces it only with `preferChannels`. If
    // even the lowest rate is above the limit, that format is the answer.
    int best = lowest;
    for (int i = 0; i < static_cast<int>(formats.size()); ++i) {
        const FormatRecord& candidate = formats[static_cast<std::size_t>(i)];
        // Strictly greater, so among equal rates the first listed stays unless the channels
        // decide.
        if (candidate.ByteRate() <= limit && candidate.ByteRate() > formats[static_cast<std::size_t>(best)].ByteRate())
            best = i;
        if (preferChannels && candidate.ByteRate() == formats[static_cast<std::size_t>(best)].ByteRate()
            && candidate.Channels() > formats[static_cast<std::size_t>(best)].Channels())
            best = i;
    }
    return best;
}

constexpr std::uint32_t ModemByteRateLimit = 3000; // 24 kbit/s
constexpr std::uint32_t IsdnByteRateLimit = 14000; // 112 kbit/s
constexpr std::uint32_t FormatBufferSize = 1024;

} // namespace

void CLayer3Encoder::BuildFormatList()
{
    // Indexes into the former list, the chosen format's too, may mean another format after this.
    m_formatList.clear();
    std::uint32_t largest = 0;
    acmMetrics(ACM_METRIC_MAX_SIZE_FORMAT, largest);
    // Keeps a usable size when the metric call fails and leaves `largest` at 0.
    std::vector<std::uint8_t> buffer(std::max(largest, FormatBufferSize), 0);
    // The enumeration takes the input's format from this buffer as the one to convert from.
    m_inputFormat.store(std::span<std::uint8_t, WaveFormat::Size>(buffer.data(), WaveFormat::Size));

    AcmFormatDetails details;
    details.formatTag = WaveFormatTagMpegLayer3;
    details.format = buffer.data();
    details.formatSize = static_cast<std::uint32_t>(buffer.size());
    acmFormatEnum(
        details,
        [this](AcmDriverId, AcmFormatDetails& offered) {
            // The conversion flag does not restrict the tag, so other formats are offered too and
            // are passed over.
            if (offered.formatTag != WaveFormatTagMpegLayer3)
                return true;
            FormatRecord record;
            std::memcpy(record.format.data(), offered.format, record.format.size());
            record.description = offered.description;
            // Ends the text for the strcmp below even if the codec filled the whole array.
            record.description.back() = '\0';
            // A format with the same description as one listed is dropped, so the first one
            // offered stays.
            const bool known = std::ranges::any_of(m_formatList, [&](const FormatRecord& listed) {
                return std::strcmp(listed.description.data(), record.description.data()) == 0;
            });
            if (!known)
                m_formatList.push_back(record);
            return true;
        },
        ACM_FORMATENUMF_CONVERT);
}

QString CLayer3Encoder::FormatName(int index) const
{
    if (index < 0 || index >= FormatCount())
        return QStringLiteral("-");
    return m_formatList[static_cast<std::size_t>(index)].Description();
}

int CLayer3Encoder::LowestRateFormat() const
{
    const auto lowest = std::ranges::min_element(m_formatList, {}, &FormatRecord::ByteRate);
    // 0 also stands for an empty list, so callers have to check the count before using it as an
    // index.
    return lowest == m_formatList.end() ? 0 : static_cast<int>(lowest - m_formatList.begin());
}

int CLayer3Encoder::ModemFormat() const
{
    // The empty list is caught here because bestAtMost reads the entry at `lowest` at once.
    return m_formatList.empty() ? 0 : bestAtMost(m_formatList, LowestRateFormat(), ModemByteRateLimit, true);
}

int CLayer3Encoder::IsdnFormat() const
{
    return m_formatList.empty() ? 0 : bestAtMost(m_formatList, LowestRateFormat(), IsdnByteRateLimit, false);
}

int CLayer3Encoder::PresetFormat(Preset preset) const
{
    switch (preset) {
    case Preset::Lowest: return LowestRateFormat();
    case Preset::Modem: return ModemFormat();
    case Preset::Isdn: return IsdnFormat();
    }
    return 0;
}

bool CLayer3Encoder::IsdnPresetOffered()
{
    return EditionIndex() >= 2;
}
