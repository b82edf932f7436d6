#include "engine/FormatCatalogue.h"

#include "acm/LameCodecDriver.h"
#include "acm/tests/ConversionLoop.h"
#include "acm/tests/FakeDrivers.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Records of the byte rates and channel counts given, in order.
std::vector<FormatRecord> records(std::initializer_list<std::pair<std::uint32_t, std::uint16_t>> rates)
{
    std::vector<FormatRecord> list;
    for (const auto& [rate, channels] : rates) {
        FormatRecord record;
        qToLittleEndian<std::uint16_t>(WaveFormatTagMpegLayer3, record.format.data());
        qToLittleEndian<std::uint16_t>(channels, record.format.data() + 2);
        qToLittleEndian<std::uint32_t>(rate, record.format.data() + 8);
        list.push_back(record);
    }
    return list;
}

TEST(FormatCatalogue, PresetsPickByByteRateAndChannels)
{
    struct Case {
        const char* what;
        std::vector<FormatRecord> offered;
        int lowest, modem, isdn;
    };
    const Case cases[] = {
        {"2000, 3000, 4000", records({{2000, 1}, {3000, 1}, {4000, 1}}), 0, 1, 2},
        {"3000 mono before 3000 stereo", records({{3000, 1}, {3000, 2}}), 0, 1, 0},
        {"all above 3000", records({{5000, 1}, {4000, 1}, {6000, 2}}), 1, 1, 2},
        {"a second slowest with more channels", records({{5000, 1}, {4000, 1}, {4000, 2}}), 1, 2, 0},
        {"14000 can be chosen", records({{4000, 1}, {14001, 1}, {14000, 1}}), 0, 0, 2},
        {"14001 can not", records({{14001, 1}, {20000, 2}}), 0, 0, 0},
        {"equal slowest: the first", records({{8000, 2}, {8000, 2}, {16000, 2}}), 0, 0, 0},
        {"the highest below the limits", records({{1000, 1}, {12000, 2}, {2500, 2}, {14000, 1}, {2999, 1}}), 0, 4, 3},
        {"nothing offered", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PresetFormatIn(c.offered, Preset::Lowest), c.lowest) << c.what;
        EXPECT_EQ(PresetFormatIn(c.offered, Preset::Modem), c.modem) << c.what;
        EXPECT_EQ(PresetFormatIn(c.offered, Preset::Isdn), c.isdn) << c.what;
    }
}

TEST(FormatCatalogue, TheIsdnPresetIsOfferedFromEditionTwoOn)
{
    for (const std::optional<int> edition : {std::optional<int>{}, {0}, {1}, {2}, {3}, {4}}) {
        NoInstalledDrivers none;
        std::optional<InstalledDriver> codec;
        if (edition)
            codec.emplace(std::make_shared<LameCodecDriver>(*edition));
        FormatCatalogue catalogue;
        const std::string what = edition ? "edition " + std::to_string(*edition) : "no codec";
        EXPECT_EQ(catalogue.EditionIndex(), edition.value_or(-1)) << what;
        EXPECT_TRUE(catalogue.PresetOffered(Preset::Lowest)) << what;
        EXPECT_TRUE(catalogue.PresetOffered(Preset::Modem)) << what;
        EXPECT_EQ(catalogue.PresetOffered(Preset::Isdn), edition.value_or(0) >= 2) << what;
    }
}

TEST(FormatCatalogue, ANewListTakesThePlaceOfTheLast)
{
    FormatCatalogue catalogue;
    catalogue.BuildFormatList(pcmFormat(2, 44100, 16));
    const int stereo = catalogue.FormatCount();
    catalogue.BuildFormatList(pcmFormat(1, 8000, 16));
    FormatCatalogue fresh;
    fresh.BuildFormatList(pcmFormat(1, 8000, 16));
    ASSERT_GT(fresh.FormatCount(), 0);
    EXPECT_NE(fresh.FormatCount(), stereo);
    ASSERT_EQ(catalogue.FormatCount(), fresh.FormatCount());
    for (int i = 0; i < fresh.FormatCount(); ++i)
        EXPECT_EQ(catalogue.FormatName(i), fresh.FormatName(i));
    catalogue.BuildFormatList(pcmFormat(3, 44100, 16));
    EXPECT_EQ(catalogue.FormatCount(), 0) << "three channels: nothing offered";
}

} // namespace
