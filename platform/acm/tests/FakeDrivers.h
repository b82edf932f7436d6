#pragma once
// Fake codec drivers for tests, and guards that install them for a test's lifetime.

#include "acm/AcmDriver.h"
#include "acm/WaveFormat.h"

#include <string>
#include <vector>

struct FakeOffer {
    FakeOffer(std::uint32_t byteRate, std::uint16_t channels, std::string description = {},
              std::uint16_t formatTag = WaveFormatTagMpegLayer3)
        : byteRate(byteRate), channels(channels), description(std::move(description)), formatTag(formatTag)
    {
    }
    std::uint32_t byteRate;
    std::uint16_t channels;
    std::string description; // empty: "<rate> B/s, <channels> ch"
    std::uint16_t formatTag;
};

// Offers the given Layer-3 formats for any source; can't convert anything.
class FakeLayer3Driver : public AcmDriver {
public:
    FakeLayer3Driver(std::uint16_t manufacturerId, std::uint16_t productId, std::vector<FakeOffer> offers = {});

    AcmDriverDetails details() const override;
    void showAbout(QWidget* parent) override;
    std::uint32_t maxFormatSize() const override;
    std::vector<AcmOfferedFormat> convertibleFormats(std::span<const std::uint8_t> source,
                                                     std::uint16_t formatTag) const override;
    std::unique_ptr<AcmCodecStream> openStream(std::span<const std::uint8_t> source,
                                               std::span<const std::uint8_t> destination) override;

    int aboutShown = 0;
    std::uint32_t formatSize = 30; // bytes of each offered format
    mutable std::vector<std::uint8_t> lastSource;

private:
    std::uint16_t manufacturerId_;
    std::uint16_t productId_;
    std::vector<FakeOffer> offers_;
};

// Installs a driver until the guard ends.
class InstalledDriver {
public:
    InstalledDriver(std::shared_ptr<AcmDriver> driver, AcmDriverPosition position = AcmDriverPosition::Last);
    ~InstalledDriver();
    InstalledDriver(const InstalledDriver&) = delete;
    InstalledDriver& operator=(const InstalledDriver&) = delete;
    AcmDriverId id() const { return id_; }

private:
    AcmDriverId id_;
};

// Takes every installed driver away; when the guard ends our codec is installed again.
class NoInstalledDrivers {
public:
    NoInstalledDrivers();
    ~NoInstalledDrivers();
    NoInstalledDrivers(const NoInstalledDrivers&) = delete;
    NoInstalledDrivers& operator=(const NoInstalledDrivers&) = delete;
};

std::vector<AcmDriverId> installedDrivers();
