#include "engine/FormatCatalogue.h"

#include "acm/LameCodecDriver.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t ModemByteRateLimit = 3000; // 24 kbit/s
constexpr std::uint32_t IsdnByteRateLimit = 14000; // 112 kbit/s
constexpr std::uint32_t FormatBufferSize = 1024;
constexpr int IsdnFirstEdition = 2;

int lowestRate(const std::vector<FormatRecord>& formats)
{
    const auto lowest = std::ranges::min_element(formats, {}, &FormatRecord::ByteRate);
    return lowest == formats.end() ? 0 : static_cast<int>(lowest - formats.begin());
}

// The highest rate not above `limit`, starting from the lowest; with `preferChannels`, more
// channels win among equal rates.
int bestAtMost(const std::vector<FormatRecord>& formats, std::uint32_t limit, bool preferChannels)
{
    if (formats.empty())
        return 0;
    int best = lowestRate(formats);
    for (int i = 0; i < static_cast<int>(formats.size()); ++i) {
        const FormatRecord& candidate = formats[static_cast<std::size_t>(i)];
        if (candidate.ByteRate() <= limit && candidate.ByteRate() > formats[static_cast<std::size_t>(best)].ByteRate())
            best = i;
        if (preferChannels && candidate.ByteRate() == formats[static_cast<std::size_t>(best)].ByteRate()
            && candidate.Channels() > formats[static_cast<std::size_t>(best)].Channels())
            best = i;
    }
    return best;
}

} // namespace

int PresetFormatIn(const std::vector<FormatRecord>& formats, Preset preset)
{
    switch (preset) {
    case Preset::Lowest: return lowestRate(formats);
    case Preset::Modem: return bestAtMost(formats, ModemByteRateLimit, true);
    case Preset::Isdn: return bestAtMost(formats, IsdnByteRateLimit, false);
    }
    return 0;
}

FormatCatalogue::FormatCatalogue()
{
    FindCodec();
}

bool FormatCatalogue::FindCodec()
{
    m_codecDriver = {};
    acmDriverEnum([this](AcmDriverId id) {
        AcmDriverDetails details;
        if (acmDriverDetails(id, details) != AcmResult::Ok || details.manufacturerId != CodecManufacturerId)
            return true;
        const int edition = details.productId - CodecFirstProductId;
        if (edition < 0 || edition >= CodecEditionCount)
            return true;
        m_codecDriver = id;
        m_editionIndex = edition;
        return false;
    });
    return static_cast<bool>(m_codecDriver);
}

int FormatCatalogue::EditionIndex()
{
    if (m_codecDriver || FindCodec())
        return m_editionIndex;
    return -1;
}

QString FormatCatalogue::EditionName()
{
    const int edition = EditionIndex();
    if (edition < 0 || edition >= static_cast<int>(EditionNames.size()))
        return {};
    return QString::fromLatin1(EditionNames[static_cast<std::size_t>(edition)]);
}

void FormatCatalogue::BuildFormatList(const PcmFormat& input)
{
    m_formatList.clear();
    std::uint32_t largest = 0;
    acmMetrics(ACM_METRIC_MAX_SIZE_FORMAT, largest);
    std::vector<std::uint8_t> buffer(std::max(largest, FormatBufferSize), 0);
    input.store(std::span<std::uint8_t, WaveFormat::Size>(buffer.data(), WaveFormat::Size));

    AcmFormatDetails details;
    details.formatTag = WaveFormatTagMpegLayer3;
    details.format = buffer.data();
    details.formatSize = static_cast<std::uint32_t>(buffer.size());
    acmFormatEnum(
        details,
        [this](AcmDriverId, AcmFormatDetails& offered) {
            if (offered.formatTag != WaveFormatTagMpegLayer3)
                return true;
            FormatRecord record;
            std::memcpy(record.format.data(), offered.format, record.format.size());
            record.description = offered.description;
            record.description.back() = '\0';
            const bool known = std::ranges::any_of(m_formatList, [&](const FormatRecord& listed) {
                return std::strcmp(listed.description.data(), record.description.data()) == 0;
            });
            if (!known)
                m_formatList.push_back(record);
            return true;
        },
        ACM_FORMATENUMF_CONVERT);
}

QString FormatCatalogue::FormatName(int index) const
{
    if (index < 0 || index >= FormatCount())
        return QStringLiteral("-");
    return m_formatList[static_cast<std::size_t>(index)].Description();
}

bool FormatCatalogue::PresetOffered(Preset preset)
{
    return preset != Preset::Isdn || EditionIndex() >= IsdnFirstEdition;
}
