/*
 * Checks which installed driver the manager picks for a suggestion, a query or a stream, and which
 * calls it refuses. The helpers build format headers and wrap the suggest and query calls; whole
 * conversions run through convertAll. Drivers are installed by guard objects, so the driver list
 * is changed only for the scope of a test.
 */
#include "acm/Acm.h"
#include "acm/tests/ConversionLoop.h"
#include "acm/tests/FakeDrivers.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Differs from the PCM and the Layer-3 tag, so a fake with this tag passes Layer-3 sources on to
// the next driver.
constexpr std::uint16_t FakeTag = 0x7777;

// The byte rate simply repeats the sample rate: the fake decoder looks at the tag, the channels
// and the sample rate only.
std::array<std::uint8_t, WaveFormat::Size> fakeFormat(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate)
{
    return WaveFormat{tag, channels, rate, rate, 1, 0, 0}.toBytes();
}

std::array<std::uint8_t, MpegLayer3Format::Size> layer3Format()
{
    MpegLayer3Format format;
    format.wave = WaveFormat{WaveFormatTagMpegLayer3, 2, 44100, 16000, 1, 0, MpegLayer3Format::ExtraSize};
    format.id = MpegLayer3Format::IdMpeg;
    return format.toBytes();
}

// The wanted tag is passed in the buffer itself. 0x0001 is little-endian, so setting the first
// byte is enough once the rest is zero.
AcmResult suggestPcm(std::span<const std::uint8_t> source, std::span<std::uint8_t> buffer)
{
    std::ranges::fill(buffer, 0);
    buffer[0] = WaveFormatTagPcm;
    return acmFormatSuggest(source, buffer, ACM_FORMATSUGGESTF_WFORMATTAG);
}

AcmResult query(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination)
{
    AcmStreamHandle unused;
    return acmStreamOpen(unused, source, destination, ACM_STREAMOPENF_QUERY);
}

TEST(AcmDispatchTest, TheFirstDriverThatConvertsThePairServesTheStream)
{
    auto fake = std::make_shared<FakeDecodingDriver>(FakeTag);
    InstalledDriver installed(fake, AcmDriverPosition::First);

    const auto source = fakeFormat(FakeTag, 2, 22050);
    const WaveFormat pcm = suggestedPcm(source);
    EXPECT_EQ(pcm, pcmFormat(2, 22050, 16));
    EXPECT_EQ(query(source, pcm.toBytes()), AcmResult::Ok);
    EXPECT_EQ(fake->streamsOpened(), 0) << "a query opens nothing";
    // Each source byte becomes (byte - 128) * 256, once per channel: 128 gives 0, and 129 gives
    // 256, stored as the bytes 0, 1.
    EXPECT_EQ(convertAll(source, pcm.toBytes(), std::vector<std::uint8_t>{128, 129}),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 0, 1}))
        << "the fake's samples";
    EXPECT_EQ(fake->streamsOpened(), 1);
    EXPECT_EQ(fake->received(), (std::vector<std::uint8_t>{128, 129}));

    // Layer-3 is nothing for the fake: our codec, asked next, decodes it.
    const auto layer3 = layer3Format();
    EXPECT_EQ(suggestedPcm(layer3), pcmFormat(2, 44100, 16));
    EXPECT_EQ(query(layer3, pcmFormat(2, 44100, 16).toBytes()), AcmResult::Ok);
    EXPECT_EQ(convertAll(layer3, pcmFormat(2, 44100, 16).toBytes(), std::vector<std::uint8_t>{}),
              std::vector<std::uint8_t>{});
    // Still the one stream from before, so the Layer-3 conversion did not go through the fake.
    EXPECT_EQ(fake->streamsOpened(), 1);

    // A second fake for Layer-3 ahead of our codec is asked first and takes the stream.
    auto layer3Fake = std::make_shared<FakeDecodingDriver>(WaveFormatTagMpegLayer3);
    InstalledDriver first(layer3Fake, AcmDriverPosition::First);
    // 130 gives 2 * 256 = 512, stored as 0, 2 for each of the two channels.
    EXPECT_EQ(convertAll(layer3, pcmFormat(2, 44100, 16).toBytes(), std::vector<std::uint8_t>{130}),
              (std::vector<std::uint8_t>{0, 2, 0, 2}));
    EXPECT_EQ(layer3Fake->streamsOpened(), 1);
}

TEST(AcmDispatchTest, NoDriverForTheFormatsMeansNotPossible)
{
    NoInstalledDrivers none;
    // This one takes only PCM sources and the next one only FakeTag, so neither can decode
    // Layer-3.
    InstalledDriver offersOnly(std::make_shared<FakeLayer3Driver>(1, 1, std::vector<FakeOffer>{{16000, 2}}));
    InstalledDriver otherTag(std::make_shared<FakeDecodingDriver>(FakeTag));
    std::array<std::uint8_t, 64> buffer{};
    EXPECT_EQ(suggestPcm(layer3Format(), buffer), AcmResult::NotPossible);
    EXPECT_EQ(query(layer3Format(), pcmFormat(2, 44100, 16).toBytes()), AcmResult::NotPossible);
    AcmStreamHandle stream;
    EXPECT_EQ(acmStreamOpen(stream, layer3Format(), pcmFormat(2, 44100, 16).toBytes(), 0), AcmResult::NotPossible);
    EXPECT_FALSE(stream);
}

TEST(AcmDispatchTest, SuggestionsNeedTheTagFlagAndRoomForTheFormat)
{
    std::array<std::uint8_t, 64> buffer{};
    buffer[0] = WaveFormatTagPcm;
    EXPECT_EQ(acmFormatSuggest(layer3Format(), buffer, 0), AcmResult::InvalidFlag);
    std::array<std::uint8_t, 10> small{};
    EXPECT_EQ(suggestPcm(layer3Format(), small), AcmResult::InvalidParam);
    const auto layer3 = layer3Format();
    // 20 bytes hold the whole 18-byte header, but its extra size of 12 calls for 30.
    EXPECT_EQ(suggestPcm(std::span(layer3).first(20), buffer), AcmResult::InvalidParam)
        << "a source shorter than its extra size says";
    buffer.fill(0xAA);
    EXPECT_EQ(suggestPcm(layer3Format(), buffer), AcmResult::Ok);
    EXPECT_TRUE(std::all_of(buffer.begin() + WaveFormat::Size, buffer.end(), [](auto b) { return b == 0; }))
        << "zero-filled behind the format";
    EXPECT_EQ(query(layer3Format(), pcmFormat(2, 44100, 16).toBytes()), AcmResult::Ok);
    AcmStreamHandle stream;
    // The query above shows that the pair is possible, so the refusal comes from the flag alone.
    EXPECT_EQ(acmStreamOpen(stream, layer3Format(), pcmFormat(2, 44100, 16).toBytes(), 0x100), AcmResult::InvalidFlag);
}

} // namespace
