#include "acm/Acm.h"
#include "acm/LameCodecDriver.h"
#include "acm/tests/FakeDrivers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Keeps the order of the driver list, so comparing the result also checks the order in which
// drivers are asked.
std::vector<std::uint16_t> productIds()
{
    std::vector<std::uint16_t> ids;
    for (const AcmDriverId id : installedDrivers()) {
        AcmDriverDetails details;
        EXPECT_EQ(acmDriverDetails(id, details), AcmResult::Ok);
        ids.push_back(details.productId);
    }
    return ids;
}

// 2 channels of 16 bits make a block of 4 bytes, and 44100 * 4 = 176400 bytes per second.
const std::array<std::uint8_t, WaveFormat::Size> StereoCd =
    WaveFormat{WaveFormatTagPcm, 2, 44100, 176400, 4, 16, 0}.toBytes();

// Holds copies of what the callback was shown, because the buffer used by enumerate is gone once
// it returns.
struct Offer {
    AcmDriverId driver;
    std::vector<std::uint8_t> bytes;
    std::string description;
};

// The buffer carries the source format in and the offers out, so `bufferSize` must be at least the
// size of `source`. Behind the source it holds 0xAA, which stays visible wherever nothing else is
// written.
std::vector<Offer> enumerate(std::span<const std::uint8_t> source, std::size_t bufferSize = 64)
{
    std::vector<std::uint8_t> buffer(bufferSize, 0xAA);
    std::ranges::copy(source, buffer.begin());
    AcmFormatDetails details;
    details.formatTag = WaveFormatTagMpegLayer3;
    details.format = buffer.data();
    details.formatSize = static_cast<std::uint32_t>(buffer.size());
    std::vector<Offer> offers;
    EXPECT_EQ(acmFormatEnum(
                  details,
                  [&](AcmDriverId driver, AcmFormatDetails& offered) {
                      offers.push_back(
                          {driver, {offered.format, offered.format + offered.formatSize}, offered.description.data()});
                      return true;
                  },
                  ACM_FORMATENUMF_CONVERT),
              AcmResult::Ok);
    return offers;
}

TEST(AcmManagerTest, StartsWithOurCodecAndInstallsDriversFirstOrLast)
{
    ASSERT_EQ(productIds(), std::vector<std::uint16_t>{CodecFirstProductId + DefaultCodecEdition});
    {
        // Our codec is in the list already, so one fake ends up behind it and the other in front,
        // which gives 10, codec, 11.
        InstalledDriver last(std::make_shared<FakeLayer3Driver>(1, 11));
        InstalledDriver first(std::make_shared<FakeLayer3Driver>(1, 10), AcmDriverPosition::First);
        EXPECT_EQ(productIds(), (std::vector<std::uint16_t>{10, CodecFirstProductId + DefaultCodecEdition, 11}));

        int visited = 0;
        // Returns true for the first driver (1 < 2) and false for the second (2 < 2), so the third
        // of the three is not visited.
        acmDriverEnum([&](AcmDriverId) { return ++visited < 2; });
        EXPECT_EQ(visited, 2) << "the enumeration stops when the callback says so";
    }
    // Both guards have removed their drivers at the end of the block above.
    EXPECT_EQ(productIds().size(), 1u);
    AcmDriverDetails details;
    EXPECT_EQ(acmDriverDetails(AcmDriverId{999999}, details), AcmResult::InvalidHandle);
    EXPECT_EQ(acmDriverRemove(AcmDriverId{999999}), AcmResult::InvalidHandle);
}

TEST(AcmManagerTest, LargestFormatSizeCoversEveryDriver)
{
    std::uint32_t size = 0;
    ASSERT_EQ(acmMetrics(ACM_METRIC_MAX_SIZE_FORMAT, size), AcmResult::Ok);
    EXPECT_EQ(size, MpegLayer3Format::Size);
    auto big = std::make_shared<FakeLayer3Driver>(1, 1);
    // More than the 30 bytes of the Layer-3 format, so the maximum must now come from the fake.
    big->formatSize = 40;
    InstalledDriver installed(big);
    ASSERT_EQ(acmMetrics(ACM_METRIC_MAX_SIZE_FORMAT, size), AcmResult::Ok);
    EXPECT_EQ(size, 40u);
}

TEST(AcmManagerTest, FormatEnumerationGoesOverAllDriversAndZeroFillsBehindEachFormat)
{
    NoInstalledDrivers none;
    auto one = std::make_shared<FakeLayer3Driver>(1, 1, std::vector<FakeOffer>{{1000, 1, "a"}, {2000, 2, "b"}});
    auto two = std::make_shared<FakeLayer3Driver>(2, 2, std::vector<FakeOffer>{{3000, 1, "c"}});
    InstalledDriver first(one);
    InstalledDriver second(two);

    // Offers come in driver order: indexes 0 and 1 are from `one`, index 2 is from `two`.
    const auto offers = enumerate(StereoCd);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].description, "a");
    EXPECT_EQ(offers[2].description, "c");
    EXPECT_EQ(offers[0].driver, first.id());
    EXPECT_EQ(offers[2].driver, second.id());
    // The recorded source must equal the 18 bytes of StereoCd exactly, so the driver is not handed
    // the rest of the 64-byte buffer either.
    EXPECT_EQ(one->lastSource, std::vector<std::uint8_t>(StereoCd.begin(), StereoCd.end()))
        << "each driver sees the source, not an earlier offer";
    EXPECT_EQ(two->lastSource, one->lastSource);
    for (const auto& offer : offers)
        EXPECT_TRUE(std::all_of(offer.bytes.begin() + 30, offer.bytes.end(), [](auto b) { return b == 0; }));
    // The channel count starts at offset 2 of the header, low byte first.
    EXPECT_EQ(offers[1].bytes[2], 2) << "channels of the second offer";
}

TEST(AcmManagerTest, FormatEnumerationStopsOnRequestAndRefusesBadArguments)
{
    NoInstalledDrivers none;
    InstalledDriver fake(std::make_shared<FakeLayer3Driver>(1, 1, std::vector<FakeOffer>{{1000, 1}, {2000, 1}}));
    std::array<std::uint8_t, 64> buffer{};
    std::ranges::copy(StereoCd, buffer.begin());
    AcmFormatDetails details;
    details.formatTag = WaveFormatTagMpegLayer3;
    details.format = buffer.data();
    details.formatSize = buffer.size();
    int calls = 0;
    // Already the first call gives false (1 < 1), so the second of the two offers must not arrive.
    const auto stopAtOnce = [&](AcmDriverId, AcmFormatDetails&) { return ++calls < 1; };
    EXPECT_EQ(acmFormatEnum(details, stopAtOnce, ACM_FORMATENUMF_CONVERT), AcmResult::Ok);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(acmFormatEnum(details, stopAtOnce, 0), AcmResult::InvalidFlag);
    details.formatSize = 10; // smaller than a format header
    EXPECT_EQ(acmFormatEnum(details, stopAtOnce, ACM_FORMATENUMF_CONVERT), AcmResult::InvalidParam);
}

TEST(AcmManagerTest, OffersLargerThanTheBufferAreLeftOut)
{
    NoInstalledDrivers none;
    auto fake = std::make_shared<FakeLayer3Driver>(1, 1, std::vector<FakeOffer>{{1000, 1}});
    fake->formatSize = 80;
    InstalledDriver installed(fake);
    // The offer of 80 bytes is skipped without an error: enumerate still expects Ok from the
    // manager. With a buffer of exactly 80 bytes it fits.
    EXPECT_TRUE(enumerate(StereoCd, 64).empty());
    EXPECT_EQ(enumerate(StereoCd, 80).size(), 1u);
}

TEST(AcmManagerTest, DriverAboutGoesToTheOpenedDriver)
{
    auto fake = std::make_shared<FakeLayer3Driver>(1, 1);
    InstalledDriver installed(fake);
    AcmDriverHandle handle;
    ASSERT_EQ(acmDriverOpen(handle, installed.id()), AcmResult::Ok);
    RecordingDriverWindow window;
    EXPECT_EQ(acmDriverMessage(handle, ACMDM_DRIVER_ABOUT, window), AcmResult::Ok);
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].caption, QStringLiteral("About Fake"));
    EXPECT_EQ(window.shown[0].text, QStringLiteral("Fake 1/1"));
    EXPECT_EQ(acmDriverClose(handle), AcmResult::Ok);
    EXPECT_EQ(acmDriverMessage(handle, ACMDM_DRIVER_ABOUT, window), AcmResult::InvalidHandle);
    EXPECT_EQ(window.shown.size(), 1u) << "nothing shown for a closed driver";
    EXPECT_EQ(acmDriverClose(handle), AcmResult::InvalidHandle);
}

TEST(AcmManagerTest, StreamsNeedADriverThatConvertsThePairAndPreparedHeaders)
{
    const auto layer3 = [] {
        MpegLayer3Format format;
        format.wave = WaveFormat{WaveFormatTagMpegLayer3, 2, 44100, 16000, 1, 0, MpegLayer3Format::ExtraSize};
        return format.toBytes();
    }();
    AcmStreamHandle stream;
    {
        // With our codec removed and a fake that has no offers, no driver supports the pair. At
        // the end of the block the fake goes first, then the codec is put back, and the same open
        // succeeds.
        NoInstalledDrivers none;
        InstalledDriver fake(std::make_shared<FakeLayer3Driver>(1, 1));
        EXPECT_EQ(acmStreamOpen(stream, StereoCd, layer3, ACM_STREAMOPENF_NONREALTIME), AcmResult::NotPossible);
    }
    ASSERT_EQ(acmStreamOpen(stream, StereoCd, layer3, ACM_STREAMOPENF_NONREALTIME), AcmResult::Ok);
    std::uint32_t destinationSize = 0;
    ASSERT_EQ(acmStreamSize(stream, 2048, destinationSize, ACM_STREAMSIZEF_SOURCE), AcmResult::Ok);
    std::vector<std::uint8_t> source(2048), destination(destinationSize);
    AcmStreamHeader header;
    header.source = source.data();
    header.sourceLength = 2048;
    header.destination = destination.data();
    header.destinationLength = destinationSize;
    // The header is filled in completely; the prepare call is all it lacks.
    EXPECT_EQ(acmStreamConvert(stream, header, ACM_STREAMCONVERTF_BLOCKALIGN), AcmResult::Unprepared);
    ASSERT_EQ(acmStreamPrepareHeader(stream, header), AcmResult::Ok);
    // The buffer still holds 2048 bytes, so the manager has to refuse before a driver reads 4096
    // from it.
    header.sourceLength = 4096;
    EXPECT_EQ(acmStreamConvert(stream, header, ACM_STREAMCONVERTF_BLOCKALIGN), AcmResult::InvalidParam)
        << "a header can't grow past what was prepared";
    header.sourceLength = 2048;
    EXPECT_EQ(acmStreamConvert(stream, header, ACM_STREAMCONVERTF_BLOCKALIGN), AcmResult::Ok);
    // The refused close leaves the stream open, so the header can still be unprepared and the
    // stream closed properly.
    EXPECT_EQ(acmStreamClose(stream), AcmResult::Busy) << "a prepared header still points into the stream";
    EXPECT_EQ(acmStreamUnprepareHeader(stream, header), AcmResult::Ok);
    EXPECT_EQ(acmStreamClose(stream), AcmResult::Ok);
    // The header is unprepared as well by now; the result shows that the stream handle is checked
    // before it.
    EXPECT_EQ(acmStreamConvert(stream, header, ACM_STREAMCONVERTF_BLOCKALIGN), AcmResult::InvalidHandle);
    EXPECT_EQ(acmStreamSize(stream, 2048, destinationSize, ACM_STREAMSIZEF_SOURCE), AcmResult::InvalidHandle);
}

} // namespace
