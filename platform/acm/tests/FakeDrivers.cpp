#include "acm/tests/FakeDrivers.h"

#include "acm/LameCodecDriver.h"

FakeLayer3Driver::FakeLayer3Driver(std::uint16_t manufacturerId, std::uint16_t productId, std::vector<FakeOffer> offers)
    : manufacturerId_(manufacturerId)
    , productId_(productId)
    , offers_(std::move(offers))
{
}

AcmDriverDetails FakeLayer3Driver::details() const
{
    return AcmDriverDetails{manufacturerId_, productId_, QStringLiteral("Fake"), QStringLiteral("Fake Layer-3 driver"),
                            {}, {}};
}

void FakeLayer3Driver::showAbout(QWidget*)
{
    ++aboutShown;
}

std::uint32_t FakeLayer3Driver::maxFormatSize() const
{
    return formatSize;
}

std::vector<AcmOfferedFormat> FakeLayer3Driver::convertibleFormats(std::span<const std::uint8_t> source,
                                                                   std::uint16_t formatTag) const
{
    lastSource.assign(source.begin(), source.end());
    std::vector<AcmOfferedFormat> result;
    if (formatTag != WaveFormatTagMpegLayer3)
        return result;
    for (const FakeOffer& offer : offers_) {
        MpegLayer3Format format;
        format.wave = WaveFormat{offer.formatTag, offer.channels, 8000, offer.byteRate, 1, 0, MpegLayer3Format::ExtraSize};
        format.id = MpegLayer3Format::IdMpeg;
        format.framesPerBlock = 1;
        const auto bytes = format.toBytes();
        std::vector<std::uint8_t> formatBytes(bytes.begin(), bytes.end());
        formatBytes.resize(formatSize, 0xEE);
        const std::string description = offer.description.empty()
            ? std::to_string(offer.byteRate) + " B/s, " + std::to_string(offer.channels) + " ch"
            : offer.description;
        result.push_back({formatBytes, description});
    }
    return result;
}

std::unique_ptr<AcmCodecStream> FakeLayer3Driver::openStream(std::span<const std::uint8_t>,
                                                             std::span<const std::uint8_t>)
{
    return nullptr;
}

InstalledDriver::InstalledDriver(std::shared_ptr<AcmDriver> driver, AcmDriverPosition position)
    : id_(acmDriverAdd(std::move(driver), position))
{
}

InstalledDriver::~InstalledDriver()
{
    acmDriverRemove(id_);
}

std::vector<AcmDriverId> installedDrivers()
{
    std::vector<AcmDriverId> ids;
    acmDriverEnum([&](AcmDriverId id) {
        ids.push_back(id);
        return true;
    });
    return ids;
}

NoInstalledDrivers::NoInstalledDrivers()
{
    for (const AcmDriverId id : installedDrivers())
        acmDriverRemove(id);
}

NoInstalledDrivers::~NoInstalledDrivers()
{
    acmDriverAdd(installedLayer3Codec(), AcmDriverPosition::First);
}
