#include "acm/LameCodecDriver.h"
#include "acm/tests/FakeDrivers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Supplies a short 44,100 Hz stereo file, since the engine has to open an input before it lists
// formats.
class FormatChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        input = makeWave(dir, QStringLiteral("tone.wav"), 44100, 2, 16, 0.2);
    }
    QTemporaryDir dir;
    QString input;
};

// Builds offers from pairs of byte rate and channel count. The running number keeps descriptions
// distinct; without it the engine, which lists each description once, would merge equal offers and
// shift the expected indices.
std::vector<FakeOffer> offers(std::initializer_list<std::pair<std::uint32_t, std::uint16_t>> rates)
{
    std::vector<FakeOffer> list;
    int n = 0;
    for (const auto& [rate, channels] : rates)
        list.emplace_back(rate, channels, "format " + std::to_string(n++));
    return list;
}

TEST_F(FormatChoiceTest, OurCodecsPresetsForAStereoInput)
{
    CLayer3Encoder engine;
    ASSERT_TRUE(engine.OpenInput(input));
    EXPECT_EQ(engine.FormatName(engine.LowestRateFormat()), QStringLiteral("8 kBit/s, 8,000 Hz, Mono"));
    // 24 kBit/s are 3000 bytes a second, exactly the modem limit, and 112 kBit/s below are 14000,
    // exactly the ISDN limit. Both limits are inclusive.
    EXPECT_EQ(engine.FormatName(engine.ModemFormat()), QStringLiteral("24 kBit/s, 8,000 Hz, Stereo"));
    EXPECT_EQ(engine.FormatName(engine.IsdnFormat()), QStringLiteral("112 kBit/s, 44,100 Hz, Stereo"));
    // One past the last index; like -1 it gives a dash and doesn't read outside the list.
    EXPECT_EQ(engine.FormatName(engine.FormatCount()), QStringLiteral("-"));
    EXPECT_EQ(engine.FormatName(-1), QStringLiteral("-"));
}

TEST_F(FormatChoiceTest, ListsEachDescriptionOnceAndOnlyLayer3Formats)
{
    auto second = std::make_shared<FakeLayer3Driver>(
        7, 7,
        std::vector<FakeOffer>{{9999, 2, "128 kBit/s, 44,100 Hz, Stereo"}, // our codec's description
                               {9999, 2, "128 kBit/s, 44,100 Hz, stereo"}, // case counts
                               {5555, 1, "Layer-2, 5555", 0x0050}});
    InstalledDriver installed(second);
    CLayer3Encoder engine;
    ASSERT_TRUE(engine.OpenInput(input));
    // Our codec gives 36 formats and the second driver adds one. Its first offer repeats a
    // description, its third has another format tag, and only the one with the small "s" is new.
    EXPECT_EQ(engine.FormatCount(), 37);
    int found = 0;
    for (int i = 0; i < engine.FormatCount(); ++i) {
        const FormatRecord& record = engine.Formats()[std::size_t(i)];
        EXPECT_EQ(record.FormatTag(), 0x0055);
        if (engine.FormatName(i) == QStringLiteral("128 kBit/s, 44,100 Hz, Stereo")) {
            ++found;
            // 128 kBit/s are 16000 bytes a second; 9999 here would mean that the duplicate had
            // replaced the original.
            EXPECT_EQ(record.ByteRate(), 16000u) << "the first codec's record stays";
            // The Layer-3 wave format structure takes 30 bytes, so these two lie behind it. The
            // record must be at least 32 bytes long and end in zeros here.
            EXPECT_EQ(record.format[30], 0);
            EXPECT_EQ(record.format[31], 0);
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_EQ(engine.FormatName(36), QStringLiteral("128 kBit/s, 44,100 Hz, stereo"));
}

TEST_F(FormatChoiceTest, FindsOurCodecAndItsEdition)
{
    CLayer3Encoder engine;
    EXPECT_TRUE(engine.FindCodec());
    EXPECT_EQ(engine.EditionIndex(), 2);
    EXPECT_EQ(engine.EditionName(), QStringLiteral("Professional"));

    // From here only edition 4 is installed, and a new engine looks for it.
    NoInstalledDrivers none;
    InstalledDriver edition4(std::make_shared<LameCodecDriver>(4));
    CLayer3Encoder fourth;
    EXPECT_EQ(fourth.EditionIndex(), 4);
    EXPECT_EQ(fourth.EditionName(), QString()) << "edition 4 has no name";
}

// Each of the first three misses in one respect: the maker, a product id just below the range, or
// one just above it. The real codec is installed last, so the search must pass all of them to find
// it.
TEST_F(FormatChoiceTest, PassesOverDriversOfOtherMakersAndProducts)
{
    NoInstalledDrivers none;
    InstalledDriver otherMaker(std::make_shared<FakeLayer3Driver>(CodecManufacturerId + 1, CodecFirstProductId));
    InstalledDriver below(std::make_shared<FakeLayer3Driver>(CodecManufacturerId, CodecFirstProductId - 1));
    InstalledDriver above(std::make_shared<FakeLayer3Driver>(CodecManufacturerId, CodecFirstProductId + 5));
    InstalledDriver codec(std::make_shared<LameCodecDriver>(0));
    CLayer3Encoder engine;
    EXPECT_TRUE(engine.FindCodec());
    EXPECT_EQ(engine.EditionIndex(), 0);
    EXPECT_EQ(engine.EditionName(), QStringLiteral("Lite"));
}

TEST_F(FormatChoiceTest, WithoutTheCodecOtherLayer3DriversStillServe)
{
    NoInstalledDrivers none;
    InstalledDriver wrongProduct(
        std::make_shared<FakeLayer3Driver>(CodecManufacturerId, CodecFirstProductId + 5, offers({{4000, 1}})));
    CLayer3Encoder engine;
    EXPECT_FALSE(engine.FindCodec());
    EXPECT_EQ(engine.EditionIndex(), -1);
    EXPECT_EQ(engine.EditionName(), QString());
    RecordingDriverWindow window;
    engine.ShowCodecAbout(window);
    EXPECT_TRUE(window.shown.empty()) << "only beeps";
    ASSERT_TRUE(engine.OpenInput(input));
    EXPECT_EQ(engine.FormatCount(), 1);

    // A codec installed later is found when the edition is asked for.
    InstalledDriver late(std::make_shared<LameCodecDriver>(3));
    EXPECT_EQ(engine.EditionIndex(), 3);
}

// Tells what the driver had been asked at each call: whether it had been asked for formats yet.
class BusyRecorder : public EncoderBusyIndicator {
public:
    explicit BusyRecorder(const FakeLayer3Driver& driver)
        : m_driver(driver)
    {
    }
    void BeginBusy() override { calls.push_back(m_driver.lastSource.empty() ? "begin" : "begin, asked"); }
    void EndBusy() override { calls.push_back(m_driver.lastSource.empty() ? "end" : "end, asked"); }
    std::vector<std::string> calls;

private:
    const FakeLayer3Driver& m_driver;
};

TEST_F(FormatChoiceTest, TheFormatListIsBuiltWhileTheEngineSaysItIsBusy)
{
    NoInstalledDrivers none;
    auto fake = std::make_shared<FakeLayer3Driver>(1, 1, offers({{4000, 1}}));
    InstalledDriver installed(fake);
    CLayer3Encoder engine;
    BusyRecorder busy(*fake);
    engine.SetBusyIndicator(&busy);

    ASSERT_TRUE(engine.OpenInput(input, true));
    EXPECT_TRUE(busy.calls.empty()) << "a check builds no list";
    ASSERT_TRUE(engine.OpenInput(input));
    EXPECT_EQ(busy.calls, (std::vector<std::string>{"begin", "end, asked"}));
    engine.SetBusyIndicator(nullptr);
}

TEST_F(FormatChoiceTest, AboutGoesToTheFoundCodec)
{
    auto codec = std::make_shared<FakeLayer3Driver>(CodecManufacturerId, CodecFirstProductId + 1);
    auto other = std::make_shared<FakeLayer3Driver>(1, 1);
    NoInstalledDrivers none;
    InstalledDriver first(other);
    InstalledDriver second(codec);
    CLayer3Encoder engine;
    RecordingDriverWindow window;
    engine.ShowCodecAbout(window);
    ASSERT_EQ(window.shown.size(), 1u);
    EXPECT_EQ(window.shown[0].text, QStringLiteral("Fake %1/%2").arg(CodecManufacturerId).arg(CodecFirstProductId + 1));
}

} // namespace
