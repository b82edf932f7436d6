#include "acm/tests/FakeDrivers.h"

#include "acm/LameCodecDriver.h"

#include <QtEndian>

#include <algorithm>
#include <functional>

FakeDriver::FakeDriver(AcmDriverDetails details, std::uint32_t formatSize)
    : formatSize(formatSize)
    , details_(std::move(details))
{
}

AcmDriverAbout FakeDriver::about() const
{
    return AcmDriverAbout{QStringLiteral("About Fake"),
                          QStringLiteral("Fake %1/%2").arg(details_.manufacturerId).arg(details_.productId)};
}

FakeLayer3Driver::FakeLayer3Driver(std::uint16_t manufacturerId, std::uint16_t productId, std::vector<FakeOffer> offers)
    : FakeDriver({manufacturerId, productId, QStringLiteral("Fake"), QStringLiteral("Fake Layer-3 driver"), {}, {}}, 30)
    , offers_(std::move(offers))
{
}

std::vector<AcmOfferedFormat> FakeLayer3Driver::convertibleFormats(std::span<const std::uint8_t> source,
                                                                   std::uint16_t formatTag) const
{
    // Recorded before the tag is looked at, and also when the call comes from supports(), so it
    // holds the source of the latest of these calls.
    lastSource.assign(source.begin(), source.end());
    std::vector<AcmOfferedFormat> result;
    if (formatTag != WaveFormatTagMpegLayer3)
        return result;
    for (const FakeOffer& offer : offers_) {
        MpegLayer3Format format;
        format.wave = WaveFormat{
            offer.formatTag, offer.channels, offer.sampleRate, offer.byteRate, 1, 0, MpegLayer3Format::ExtraSize};
        format.id = MpegLayer3Format::IdMpeg;
        format.framesPerBlock = 1;
        const auto bytes = format.toBytes();
        std::vector<std::uint8_t> formatBytes(bytes.begin(), bytes.end());
        // A size above 30 appends 0xEE bytes behind the real format. It must not be below 30,
        // since supports() takes the first 30 bytes of each offer.
        formatBytes.resize(formatSize, 0xEE);
        // Without a description of its own, an offer of 16000 bytes per second in stereo is called
        // "16000 B/s, 2 ch".
        const std::string description = offer.description.empty() ? std::to_string(offer.byteRate) + " B/s, "
                                                                        + std::to_string(offer.channels) + " ch"
                                                                  : offer.description;
        result.push_back({formatBytes, description});
    }
    return result;
}

// Accepts only a destination that equals one of the offers in its first 30 bytes; what follows
// them is ignored, and a shorter destination never matches. A block align of 0 is refused because
// CopyingStream divides by it.
bool FakeLayer3Driver::supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const
{
    const auto pcm = WaveFormat::fromBytes(source);
    if (!encodes || !pcm || pcm->formatTag != WaveFormatTagPcm || pcm->blockAlign == 0)
        return false;
    return std::ranges::any_of(convertibleFormats(source, WaveFormatTagMpegLayer3), [&](const AcmOfferedFormat& offer) {
        return std::ranges::equal(std::span(offer.format).first(MpegLayer3Format::Size),
                                  destination.first(std::min(destination.size(), MpegLayer3Format::Size)));
    });
}

// An empty result means no suggestion: this driver does not decode.
std::vector<std::uint8_t> FakeLayer3Driver::suggestFormat(std::span<const std::uint8_t>, std::uint16_t) const
{
    return {};
}

namespace {

// Hands out whole blocks of its source as they are.
class CopyingStream : public AcmCodecStream {
public:
    explicit CopyingStream(std::uint16_t blockAlign)
        : blockAlign_(blockAlign)
    {
    }

    std::uint32_t destinationSizeFor(std::uint32_t sourceBytes) const override { return sourceBytes; }

    AcmResult convert(AcmStreamHeader& header, std::uint32_t flags) override
    {
        // Limited by both buffers, then rounded down to whole blocks under the flag: 10 bytes with
        // a block align of 4 give 8, and 2 stay unused. Without the flag all 10 are copied.
        std::uint32_t bytes = std::min(header.sourceLength, header.destinationLength);
        if (flags & ACM_STREAMCONVERTF_BLOCKALIGN)
            bytes -= bytes % blockAlign_;
        std::copy_n(header.source, bytes, header.destination);
        header.sourceLengthUsed = bytes;
        header.destinationLengthUsed = bytes;
        return AcmResult::Ok;
    }

private:
    std::uint16_t blockAlign_;
};

} // namespace

std::unique_ptr<AcmCodecStream> FakeLayer3Driver::openStream(std::span<const std::uint8_t> source,
                                                             std::span<const std::uint8_t>)
{
    return std::make_unique<CopyingStream>(WaveFormat::fromBytes(source)->blockAlign);
}

namespace {

// Decodes one source byte to one 16-bit sample, repeated for each channel, and reports the bytes
// it used through `taken`. The flags don't matter here, as a single byte is already a whole unit.
class FakeDecodingStream : public AcmCodecStream {
public:
    FakeDecodingStream(std::uint16_t channels, std::function<void(std::span<const std::uint8_t>)> taken)
        : frameSize_(2u * channels)
        , taken_(std::move(taken))
    {
    }

    std::uint32_t destinationSizeFor(std::uint32_t sourceBytes) const override { return sourceBytes * frameSize_; }

    AcmResult convert(AcmStreamHeader& header, std::uint32_t) override
    {
        // Takes only as many bytes as have room for all their channels: 10 bytes of destination in
        // stereo give 10 / 4 = 2.
        const std::uint32_t bytes = std::min(header.sourceLength, header.destinationLength / frameSize_);
        std::uint8_t* out = header.destination;
        // The source is unsigned with its middle at 128, so 0 becomes -32768 and 255 becomes
        // 32512; both fit into 16 bits.
        for (std::uint32_t i = 0; i < bytes; ++i)
            for (std::uint32_t sample = 0; sample < frameSize_ / 2; ++sample, out += 2)
                qToLittleEndian<std::int16_t>(static_cast<std::int16_t>((header.source[i] - 128) * 256), out);
        header.sourceLengthUsed = bytes;
        header.destinationLengthUsed = bytes * frameSize_;
        taken_({header.source, bytes});
        return AcmResult::Ok;
    }

private:
    std::uint32_t frameSize_;
    std::function<void(std::span<const std::uint8_t>)> taken_;
};

} // namespace

FakeDecodingDriver::FakeDecodingDriver(std::uint16_t formatTag)
    : FakeDriver({1, formatTag, QStringLiteral("Fake"), QStringLiteral("Fake decoding driver"), {}, {}}, WaveFormat::Size)
    , formatTag_(formatTag)
{
}

// supports(), suggestFormat() and openStream() all go through this, so the format suggested is the
// very one accepted. For 22050 Hz stereo it has a block align of 4 and 88200 bytes per second.
std::optional<WaveFormat> FakeDecodingDriver::decodedFormat(std::span<const std::uint8_t> source) const
{
    const auto format = WaveFormat::fromBytes(source);
    if (!format || format->formatTag != formatTag_ || format->channels < 1 || format->channels > 2)
        return std::nullopt;
    const auto blockAlign = static_cast<std::uint16_t>(2 * format->channels);
    return WaveFormat{WaveFormatTagPcm,
                      format->channels,
                      format->samplesPerSec,
                      format->samplesPerSec * blockAlign,
                      blockAlign,
                      16,
                      0};
}

bool FakeDecodingDriver::supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const
{
    const auto decoded = decodedFormat(source);
    // The destination must match in every header field. One that is too short gives an empty
    // optional, which doesn't equal the decoded format.
    return decoded && WaveFormat::fromBytes(destination) == decoded;
}

std::vector<std::uint8_t> FakeDecodingDriver::suggestFormat(std::span<const std::uint8_t> source,
                                                            std::uint16_t formatTag) const
{
    const auto decoded = formatTag == WaveFormatTagPcm ? decodedFormat(source) : std::nullopt;
    if (!decoded)
        return {};
    const auto bytes = decoded->toBytes();
    return {bytes.begin(), bytes.end()};
}

// The stream's callback keeps a plain pointer to this driver, so the driver must outlive the
// stream. The callback takes the lock itself, later during convert(), when the lock held here has
// long been released.
std::unique_ptr<AcmCodecStream> FakeDecodingDriver::openStream(std::span<const std::uint8_t> source,
                                                               std::span<const std::uint8_t>)
{
    std::lock_guard lock(mutex_);
    ++streamsOpened_;
    return std::make_unique<FakeDecodingStream>(decodedFormat(source)->channels,
                                                [this](std::span<const std::uint8_t> bytes) {
                                                    std::lock_guard lock(mutex_);
                                                    received_.insert(received_.end(), bytes.begin(), bytes.end());
                                                });
}

int FakeDecodingDriver::streamsOpened() const
{
    std::lock_guard lock(mutex_);
    return streamsOpened_;
}

// Returns a copy made under the lock, so a conversion running meanwhile can't change what the
// caller looks at.
std::vector<std::uint8_t> FakeDecodingDriver::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

// The gate stays open for good: conversions that arrive later pass without waiting.
void ConversionGate::open()
{
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
}

bool ConversionGate::reached() const
{
    std::lock_guard lock(mutex_);
    return reached_;
}

// `reached_` is set before the wait, and the wait releases the mutex, so another thread can see
// reached() turn true and then call open(). The condition is tested first, so an open() that came
// earlier is not missed.
void ConversionGate::pass()
{
    std::unique_lock lock(mutex_);
    reached_ = true;
    opened_.wait(lock, [this] { return open_; });
}

namespace {

// Holds back convert() only; questions about the destination size go straight to the inner stream.
class GatedStream : public AcmCodecStream {
public:
    GatedStream(std::unique_ptr<AcmCodecStream> inner, std::shared_ptr<ConversionGate> gate)
        : inner_(std::move(inner))
        , gate_(std::move(gate))
    {
    }

    std::uint32_t destinationSizeFor(std::uint32_t sourceBytes) const override
    {
        return inner_->destinationSizeFor(sourceBytes);
    }

    AcmResult convert(AcmStreamHeader& header, std::uint32_t flags) override
    {
        gate_->pass();
        return inner_->convert(header, flags);
    }

private:
    std::unique_ptr<AcmCodecStream> inner_;
    std::shared_ptr<ConversionGate> gate_;
};

} // namespace

GatedDriver::GatedDriver(std::shared_ptr<AcmDriver> inner, std::shared_ptr<ConversionGate> gate)
    : FakeDriver({1, 1, QStringLiteral("Gated"), QStringLiteral("Gated driver"), {}, {}}, 0)
    , inner_(std::move(inner))
    , gate_(std::move(gate))
{
}

AcmDriverAbout GatedDriver::about() const
{
    return inner_->about();
}

std::uint32_t GatedDriver::maxFormatSize() const
{
    return inner_->maxFormatSize();
}


bool GatedDriver::supports(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination) const
{
    return inner_->supports(source, destination);
}

std::vector<std::uint8_t> GatedDriver::suggestFormat(std::span<const std::uint8_t> source,
                                                     std::uint16_t formatTag) const
{
    return inner_->suggestFormat(source, formatTag);
}

std::unique_ptr<AcmCodecStream> GatedDriver::openStream(std::span<const std::uint8_t> source,
                                                        std::span<const std::uint8_t> destination)
{
    auto stream = inner_->openStream(source, destination);
    // A failed open of the inner driver is passed on as null, so a GatedStream always has a stream
    // to forward to.
    return stream ? std::make_unique<GatedStream>(std::move(stream), gate_) : nullptr;
}

InstalledDriver::InstalledDriver(std::shared_ptr<AcmDriver> driver, AcmDriverPosition position)
    : id_(acmDriverAdd(std::move(driver), position))
{
}

// The result is dropped, so a driver that has already been removed by its id causes no failure
// here.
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

// The ids are collected before the first removal, so the driver list doesn't change while it is
// being enumerated.
NoInstalledDrivers::NoInstalledDrivers()
{
    for (const AcmDriverId id : installedDrivers())
        acmDriverRemove(id);
}

// Puts back our codec alone, not other drivers that the constructor removed. Fakes are therefore
// installed after this guard, and being destroyed before it, they are gone when the codec returns.
NoInstalledDrivers::~NoInstalledDrivers()
{
    acmDriverAdd(installedLayer3Codec(), AcmDriverPosition::First);
}
