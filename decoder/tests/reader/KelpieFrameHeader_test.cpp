// Frame header decoding, frame lengths, the validity test and the small conversions of the reader.
#include "tests/reader/KelpieFixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One header word and the fields expected from it. Invalid headers have expected fields too, which
// show how far decoding gets before it gives up.
struct HeaderCase {
    const char* name;
    uint32_t header;
    bool valid;
    uint8_t version;
    uint8_t layer;
    int32_t sampleRate;
    int32_t bitRate;
    uint16_t frameLength;
    bool padding;
    bool errorProtection;
    uint8_t mode;
};

const HeaderCase kHeaderCases[] = {
    {"Mpeg1Layer3_128k_44100", 0xFFFB9000, true, 1, 3, 44100, 128, 417, false, false, 0},
    {"Mpeg1Layer3Padded", 0xFFFB9200, true, 1, 3, 44100, 128, 418, true, false, 0},
    {"ProtectionBit0AnnouncesCrc", 0xFFFA9000, true, 1, 3, 44100, 128, 417, false, true, 0},
    {"JointStereo", 0xFFFB9040, true, 1, 3, 44100, 128, 417, false, false, 1},
    {"DualChannel", 0xFFFB9080, true, 1, 3, 44100, 128, 417, false, false, 2},
    {"Mpeg1Layer1_384k_48000", 0xFFFFC400, true, 1, 1, 48000, 384, 384, false, false, 0},
    {"Mpeg1Layer2_256k_48000", 0xFFFDC400, true, 1, 2, 48000, 256, 768, false, false, 0},
    {"Mpeg1Layer3_32k_32000", 0xFFFB1800, true, 1, 3, 32000, 32, 144, false, false, 0},
    {"Mpeg2Layer3_64k_22050", 0xFFF38000, true, 2, 3, 22050, 64, 208, false, false, 0},
    {"Mpeg2Layer1_256k_22050", 0xFFF7E000, true, 2, 1, 22050, 256, 556, false, false, 0},
    {"Mpeg2Layer2_160k_16000", 0xFFF5E800, true, 2, 2, 16000, 160, 1440, false, false, 0},
    {"Mpeg25Layer3_64k_11025", 0xFFE38000, true, 3, 3, 11025, 64, 417, false, false, 0},
    {"Mpeg25Layer3_8k_8000Padded", 0xFFE31A00, true, 3, 3, 8000, 8, 73, true, false, 0},
    {"FreeFormat", 0xFFFB0000, false, 1, 3, 44100, 0, 0, false, false, 0},
    {"BitRateIndex15", 0xFFFBF000, false, 1, 3, 44100, 0, 0, false, false, 0},
    {"SampleRateIndex3", 0xFFFB9C00, false, 1, 3, 0, 128, 0, false, false, 0},
    {"Version01", 0xFFEB9000, false, 0, 0, 0, 0, 0, false, false, 0},
    {"Layer00", 0xFFF99000, false, 1, 0, 0, 0, 0, false, false, 0},
    {"Sync10Bits", 0xFFDB9000, false, 0, 0, 0, 0, 0, false, false, 0},
    {"NoSync", 0x7FFB9000, false, 0, 0, 0, 0, 0, false, false, 0},
};

class DecodeFrameHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DecodeFrameHeaderTest, DecodesFieldsAndValidity)
{
    const HeaderCase& c = GetParam();
    TMPEGAudioInfo info;
    // The validity test also looks at the file's length and date, so both must be set or even the
    // valid headers would be refused.
    info.FileLength = 4'000'000;
    info.FileDateTime = 1;
    EXPECT_EQ(DecodeFrameHeader(c.header, info), c.valid);
    EXPECT_EQ(IsMPEGAudio(info), c.valid);
    EXPECT_EQ(info.Version, c.version);
    EXPECT_EQ(info.Layer, c.layer);
    EXPECT_EQ(info.SampleRate, c.sampleRate);
    EXPECT_EQ(info.BitRate, c.bitRate);
    EXPECT_EQ(info.FrameLength, c.frameLength);
    EXPECT_EQ(info.Padding, c.padding);
    EXPECT_EQ(info.ErrorProtection, c.errorProtection);
    EXPECT_EQ(info.Mode, c.mode);
    // Rows without a layer stop before the duration is computed. For the others it is file bits
    // over bit rate: 4,000,000 * 8 / 128,000 is 250 seconds. A zero bit rate gives 0 instead of a
    // division by zero.
    if (c.layer != 0) {
        EXPECT_EQ(info.Duration, c.bitRate == 0 ? 0u : uint32_t(4'000'000LL * 8 / (c.bitRate * 1000LL)));
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, DecodeFrameHeaderTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeFrameHeader, CopyrightAndOriginalBits)
{
    TMPEGAudioInfo info;
    info.FileLength = 1000;
    info.FileDateTime = 1;
    ASSERT_TRUE(DecodeFrameHeader(0xFFFB90CC, info));
    EXPECT_TRUE(info.Copyright);
    EXPECT_TRUE(info.Original);
    EXPECT_EQ(info.Mode, 3);
    ASSERT_TRUE(DecodeFrameHeader(0xFFFB9004, info));
    EXPECT_FALSE(info.Copyright);
    EXPECT_TRUE(info.Original);
}

TEST(DecodeFrameHeader, ResetsHeaderFieldsAndLeavesTheRest)
{
    TMPEGAudioInfo info;
    info.FileLength = 4'000'000;
    info.FileDateTime = 7;
    // This header sets every flag, the padding and mode 3, so each field has something to lose
    // when the next word, which has no sync, is decoded into the same record.
    ASSERT_TRUE(DecodeFrameHeader(0xFFFA92CC, info));
    info.Title = "kept";
    EXPECT_FALSE(DecodeFrameHeader(0x12345678, info));
    EXPECT_EQ(info.Version, 0);
    EXPECT_EQ(info.Layer, 0);
    EXPECT_EQ(info.SampleRate, 0);
    EXPECT_EQ(info.BitRate, 0);
    EXPECT_EQ(info.FrameLength, 0);
    EXPECT_EQ(info.Mode, 0);
    EXPECT_FALSE(info.Copyright || info.Original || info.ErrorProtection || info.Padding);
    EXPECT_EQ(info.Duration, 250u); // only a decode that gets to the bit rate sets it
    EXPECT_EQ(info.Title, "kept");
    EXPECT_EQ(info.FileLength, 4'000'000);
    EXPECT_EQ(info.FileDateTime, 7);
}

TEST(DecodeFrameHeader, DurationOfLargeFilesNeedsNo32BitProduct)
{
    TMPEGAudioInfo info;
    info.FileDateTime = 1;
    // 314,572,800 * 8 is 2,516,582,400 bits, and over 128,000 that makes 19660 whole seconds. The
    // second size also exceeds an unsigned 32-bit product and a 16-bit duration.
    info.FileLength = 300LL << 20; // × 8 is beyond 2^31
    ASSERT_TRUE(DecodeFrameHeader(0xFFFB9000, info));
    EXPECT_EQ(info.Duration, 19660u);
    info.FileLength = 3LL << 30; // a play time beyond 65,535 seconds
    ASSERT_TRUE(DecodeFrameHeader(0xFFFB9000, info));
    EXPECT_EQ(info.Duration, 201326u);
}

TEST(ComputeFrameLength, Table)
{
    struct Case {
        uint8_t layer, version;
        int32_t sampleRate, bitRate;
        bool padding;
        uint16_t expected;
    };
    const Case cases[] = {
        {3, 1, 44100, 128, false, 417},  {3, 1, 44100, 128, true, 418},   {3, 2, 22050, 64, false, 208},
        {1, 1, 48000, 384, false, 384},  {1, 1, 44100, 384, true, 420}, // padding counts one slot of 4 bytes
        {2, 2, 22050, 160, false, 1044},                                // Layer II of MPEG 2.0 uses 144000
        {3, 3, 8000, 8, true, 73},       {2, 1, 48000, 384, false, 1152}, {3, 1, 0, 128, false, 0},
        {3, 1, -1, 128, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeFrameLength(c.layer, c.version, c.sampleRate, c.bitRate, c.padding), c.expected)
            << "layer " << int(c.layer) << " version " << int(c.version) << " " << c.sampleRate << " Hz " << c.bitRate
            << " kbit/s padding " << c.padding;
}

TEST(IsMPEGAudio, EveryConditionCounts)
{
    // The baseline passes with the shortest accepted length, 6. Each change below touches one
    // field, so a wrong result points at a single condition.
    TMPEGAudioInfo valid;
    valid.FileLength = 6;
    valid.Version = 1;
    valid.Layer = 3;
    valid.FileDateTime = 1;
    valid.BitRate = 128;
    valid.SampleRate = 44100;
    ASSERT_TRUE(IsMPEGAudio(valid));

    struct Change {
        const char* what;
        void (*apply)(TMPEGAudioInfo&);
        bool valid;
    };
    // The date only has to differ from zero, so a negative one passes. Likewise -1 is the one
    // negative bit rate accepted, as it marks a variable rate.
    const Change changes[] = {
        {"FileLength 5", [](TMPEGAudioInfo& i) { i.FileLength = 5; }, false},
        {"Version 0", [](TMPEGAudioInfo& i) { i.Version = 0; }, false},
        {"Layer 0", [](TMPEGAudioInfo& i) { i.Layer = 0; }, false},
        {"FileDateTime 0", [](TMPEGAudioInfo& i) { i.FileDateTime = 0; }, false},
        {"FileDateTime negative", [](TMPEGAudioInfo& i) { i.FileDateTime = -5; }, true},
        {"BitRate -1 (variable)", [](TMPEGAudioInfo& i) { i.BitRate = -1; }, true},
        {"BitRate -2", [](TMPEGAudioInfo& i) { i.BitRate = -2; }, false},
        {"BitRate 0", [](TMPEGAudioInfo& i) { i.BitRate = 0; }, false},
        {"SampleRate 0", [](TMPEGAudioInfo& i) { i.SampleRate = 0; }, false},
    };
    for (const Change& change : changes) {
        // A fresh copy for each row, or earlier changes would add up and hide which condition
        // failed.
        TMPEGAudioInfo info = valid;
        change.apply(info);
        EXPECT_EQ(IsMPEGAudio(info), change.valid) << change.what;
    }
}

TEST(CleanTagText, CutsAtZeroAndTrimsTrailingBlanks)
{
    struct Case {
        std::string bytes;
        std::string expected;
    };
    // Texts with zero bytes need an explicit length, or the std::string would end at the first
    // zero. In the second case the cut comes before the trim: "Hi" and two blanks remain, then the
    // blanks go.
    const Case cases[] = {
        {std::string("Hello\0\0\0\0", 9), "Hello"},
        {std::string("Hi  \0junk after zero", 20), "Hi"},
        {"  Leading blanks stay", "  Leading blanks stay"},
        {"Trailing   ", "Trailing"},
        {std::string("\0abc", 4), ""},
        {"                              ", ""},
        {"A comment that fills 30 bytes!", "A comment that fills 30 bytes!"},
        {"Caf\xE9 \xFF", "Caf\xE9 \xFF"}, // bytes kept as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanTagText(c.bytes.data(), int(c.bytes.size())), c.expected) << c.bytes;
    // With length 0 the result is empty although the buffer holds text: the length decides, not
    // the contents.
    EXPECT_EQ(CleanTagText("abc", 0), "");
}

TEST(SecondsToTime, TimeOfDayAndItsRange)
{
    EXPECT_EQ(SecondsToTime(3725), QTime(1, 2, 5));
    // 65535 is 18 * 3600 + 12 * 60 + 15. The last second of a day, 86399, is the highest value
    // accepted, and anything outside that range throws.
    EXPECT_EQ(SecondsToTime(65535), QTime(18, 12, 15));
    EXPECT_EQ(SecondsToTime(0), QTime(0, 0, 0));
    EXPECT_EQ(SecondsToTime(86399), QTime(23, 59, 59));
    EXPECT_THROW(SecondsToTime(86400), std::out_of_range);
    EXPECT_THROW(SecondsToTime(-1), std::out_of_range);
}

TEST(PlayTime, NullBeyondADayInsteadOfFailing)
{
    TMPEGAudio reader;
    reader.Info.Duration = 250;
    EXPECT_EQ(reader.PlayTime(), QTime(0, 4, 10));
    reader.Info.Duration = 86399;
    EXPECT_EQ(reader.PlayTime(), QTime(23, 59, 59));
    // Durations of a day or more are legal for long files, so PlayTime() answers with a null QTime
    // where SecondsToTime() would throw. The largest value would turn into -1 as a signed 32-bit
    // number and must come out null as well.
    for (uint32_t longPlay : {86400u, 201326u, 0xFFFFFFFFu}) {
        reader.Info.Duration = longPlay;
        EXPECT_NO_THROW(EXPECT_TRUE(reader.PlayTime().isNull()));
    }
}

TEST(NameTables, GenreNameAndCodeTexts)
{
    // Names are compared letter for letter, spelling included, so editing the table shows up here.
    // 125 is the last code with a name; those tested above it give "Unknown".
    EXPECT_EQ(GenreName(0), "Blues");
    EXPECT_EQ(GenreName(67), "Psychadelic");
    EXPECT_EQ(GenreName(92), "Progessive Rock");
    EXPECT_EQ(GenreName(123), "A capella");
    EXPECT_EQ(GenreName(125), "Dance Hall");
    EXPECT_EQ(GenreName(126), "Unknown");
    EXPECT_EQ(GenreName(255), "Unknown");
    EXPECT_STREQ(MPEGVersionNames[0], "Unknown");
    EXPECT_STREQ(MPEGVersionNames[3], "2.5");
    EXPECT_STREQ(MPEGLayerNames[3], "III");
    EXPECT_STREQ(ChannelModeNames[1], "Joint Stereo");
    EXPECT_STREQ(ChannelModeNames[3], "Single Channel");
}

TEST(TMPEGAudio, NewObjectIsAllZeroAndClearSetsDefaults)
{
    // A new object is not the same as a cleared one: its texts are empty and its genre is 0, which
    // is a real genre, while Clear() writes the "[notag]" texts and genre 255.
    TMPEGAudio reader;
    EXPECT_TRUE(reader.Info.TagId.empty());
    EXPECT_TRUE(reader.Info.Title.empty());
    EXPECT_EQ(reader.Info.Genre, 0);
    EXPECT_EQ(reader.FirstFramePos, 0);
    EXPECT_FALSE(reader.IsMPEGAudio());

    reader.Info.FullPath = "/somewhere/file.mp3";
    reader.Info.BitRate = 128;
    reader.Clear();
    fixtures::ExpectTagFields(reader.Info, fixtures::NoTag("[notag]"));
    EXPECT_EQ(reader.Info.BitRate, 0);
    EXPECT_TRUE(reader.Info.FullPath.isEmpty());
}

TEST(DispatchPendingMessages, CallsTheHookWhenSet)
{
    // Runs without a hook first, so it relies on earlier tests having removed theirs: the hook
    // outlives the test that sets it.
    EXPECT_NO_THROW(DispatchPendingMessages());
    int calls = 0;
    SetDispatchPendingMessagesHook([&calls] { ++calls; });
    DispatchPendingMessages();
    DispatchPendingMessages();
    // The hook holds a reference to the local counter, so it must be removed before the test
    // returns. The call after that isn't counted, which leaves 2.
    SetDispatchPendingMessagesHook(nullptr);
    DispatchPendingMessages();
    EXPECT_EQ(calls, 2);
}

} // namespace
