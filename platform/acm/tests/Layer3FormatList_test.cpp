// The formats offered for an input: the table made at build time must say what LAME says.
#include "acm/Layer3FormatList.h"
#include "acm/Layer3KnownFormats.h"

#include <gtest/gtest.h>

namespace {

WaveFormat pcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits = 16)
{
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    return WaveFormat{WaveFormatTagPcm, channels, rate, rate * align, align, bits, 0};
}

void expectSameChoices(const std::vector<Layer3Choice>& offered, const std::vector<Layer3Choice>& asked)
{
    ASSERT_EQ(offered.size(), asked.size());
    for (std::size_t i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(offered[i].format, asked[i].format) << asked[i].description;
        EXPECT_EQ(offered[i].description, asked[i].description);
    }
}

} // namespace

TEST(Layer3FormatList, TheTableOfTheCommonLayoutsIsWhatLameChoosesForEachOfThem)
{
    ASSERT_STREQ(knownLayer3FormatsLameVersion(), LameEncoder::version()); // else the table is never used
    ASSERT_EQ(knownLayer3Layouts().size(), 18u);
    for (const KnownLayer3Layout& layout : knownLayer3Layouts()) {
        SCOPED_TRACE(std::to_string(layout.samplesPerSec) + " Hz, " + std::to_string(layout.channels) + " channels");
        // Any sample size: LAME's choice depends on the rate and the channels only.
        for (const std::uint16_t bits : {8, 16, 24})
            expectSameChoices(offeredLayer3Formats(pcm(layout.samplesPerSec, layout.channels, bits)),
                              layer3FormatsFor(pcm(layout.samplesPerSec, layout.channels, bits)));
        EXPECT_FALSE(layout.formats.empty());
    }
}

TEST(Layer3FormatList, OtherLayoutsAreAskedOfLameAndInputTheCodecCantReadGetsNothing)
{
    const auto odd = offeredLayer3Formats(pcm(37800, 2));
    EXPECT_FALSE(odd.empty());
    expectSameChoices(odd, layer3FormatsFor(pcm(37800, 2)));
    EXPECT_TRUE(offeredLayer3Formats(pcm(96000, 2)).empty());
    EXPECT_TRUE(offeredLayer3Formats(pcm(44100, 3)).empty());
}
