#pragma once
// Fake codec drivers for tests, and guards that install them for a test's lifetime.

#include "acm/AcmDriver.h"
#include "acm/WaveFormat.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct FakeOffer {
    FakeOffer(std::uint32_t byteRate, std::uint16_t channels, std::string description = {},
              std::uint16_t formatTag = WaveFormatTagMpegLayer3, std::uint32_t sampleRate = 8000)
        : byteRate(byteRate)
        , channels(channels)
        , description(std::move(description))
        , formatTag(formatTag)
        , sampleRate(sampleRate)
    {
    }
    std::uint32_t byteRate;
    std::uint16_t channels;
    std::string description; // empty: "<rate> B/s, <channels> ch"
    std::uint16_t formatTag;
    std::uint32_t sampleRate; // one that is no MPEG rate makes a format our codec can't decode
};

// What the fakes share: their details, an about box that names them ("About Fake", "Fake M/P" with
// their manufacturer and product ids), formats of `formatSize` bytes at most, and no format offered
// unless a fake offers some.
class FakeDriver : public AcmDriver {
public:
    FakeDriver(AcmDriverDetails details, std::uint32_t formatSize);

    AcmDriverDetails details() const override { return details_; }
    AcmDriverAbout about() const override;
    std::uint32_t maxFormatSize() const override { return formatSize; }
    std::vector<AcmOfferedFormat> convertibleFormats(std::span<const std::uint8_t>, std::uint16_t) const override
    {
        return {};
    }

    std::uint32_t formatSize;

private:
    AcmDriverDetails details_;
};

// Records what a driver shows in its boxes.
class RecordingDriverWindow : public AcmDriverWindow {
public:
    struct Box {
        QString caption;
        QString text;
    };
    void showInformation(const QString& caption, const QString& text) override { shown.push_back({caption, text}); }
    std::vector<Box> shown;
};

// Offers the given Layer-3 formats for any source. With `encodes` set it converts PCM to them by
// handing out the PCM bytes as they are, so that the stream is exactly as long as its input;
// otherwise it converts nothing.
class FakeLayer3Driver : public FakeDriver {
public:
    FakeLayer3Driver(std::uint16_t manufacturerId, std::uint16_t productId, std::vector<FakeOffer> offers = {});

    std::vector<AcmOfferedFormat> convertibleFormats(std::span<const std::uint8_t> source,
                                                     std::uint16_t formatTag) const override;
    bool supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const override;
    std::vector<std::uint8_t> suggestFormat(std::span<const std::uint8_t> source,
                                            std::uint16_t formatTag) const override;
    std::unique_ptr<AcmCodecStream> openStream(std::span<const std::uint8_t> source,
                                               std::span<const std::uint8_t> destination) override;

    bool encodes = false;
    mutable std::vector<std::uint8_t> lastSource;

private:
    std::vector<FakeOffer> offers_;
};

// Decodes formats of one tag to 16-bit PCM of their rate and channels: every source byte b becomes
// one sample frame whose samples are all `(b - 128) * 256`.
class FakeDecodingDriver : public FakeDriver {
public:
    explicit FakeDecodingDriver(std::uint16_t formatTag);

    bool supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const override;
    std::vector<std::uint8_t> suggestFormat(std::span<const std::uint8_t> source,
                                            std::uint16_t formatTag) const override;
    std::unique_ptr<AcmCodecStream> openStream(std::span<const std::uint8_t> source,
                                               std::span<const std::uint8_t> destination) override;

    int streamsOpened() const;
    // Every byte its streams have taken, in order.
    std::vector<std::uint8_t> received() const;

private:
    std::optional<WaveFormat> decodedFormat(std::span<const std::uint8_t> source) const;

    std::uint16_t formatTag_;
    // Streams run on the threads of their users.
    mutable std::mutex mutex_;
    int streamsOpened_ = 0;
    std::vector<std::uint8_t> received_;
};

// Holds conversions back until it is opened, so that a test can act while one is known to be under way.
class ConversionGate {
public:
    // Lets every waiting and every later conversion through.
    void open();
    // True once a conversion has come to the gate.
    bool reached() const;
    // Called by a conversion: waits until the gate is open.
    void pass();

private:
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    bool reached_ = false;
};

// Serves the conversions of `inner` (our codec, say), each held at `gate` before it runs. Offers no
// formats of its own; installed first, it takes the streams `inner` supports.
class GatedDriver : public FakeDriver {
public:
    GatedDriver(std::shared_ptr<AcmDriver> inner, std::shared_ptr<ConversionGate> gate);

    AcmDriverAbout about() const override;
    std::uint32_t maxFormatSize() const override;
    bool supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const override;
    std::vector<std::uint8_t> suggestFormat(std::span<const std::uint8_t> source,
                                            std::uint16_t formatTag) const override;
    std::unique_ptr<AcmCodecStream> openStream(std::span<const std::uint8_t> source,
                                               std::span<const std::uint8_t> destination) override;

private:
    std::shared_ptr<AcmDriver> inner_;
    std::shared_ptr<ConversionGate> gate_;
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
