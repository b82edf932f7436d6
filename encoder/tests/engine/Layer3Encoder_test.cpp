/*
 * Checks what opening an input does, short of encoding it: which waves are taken, what is
 * remembered of them, and which message a refusal gives. Inputs are made by sox where a real file
 * matters and put together from chunks where the header has to be odd or wrong. OpenInput judges
 * only the file's structure and its format tag; whether the codec can use the format shows later,
 * as an empty format list. After a refusal the engine holds no input, and the calls that need one
 * return false without a message.
 */
#include "engine/StringTable.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class WaveInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Returns the path, so that a file can be written in the middle of a case table or of a call
    // to OpenInput. An existing file of that name is replaced.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeAll(path, bytes);
        return path;
    }
    QTemporaryDir dir;
    CLayer3Encoder engine;
    EngineDriver driver{engine};
};

TEST_F(WaveInputTest, RemembersThePcmFormatDataLengthAndPositionAndListsFormats)
{
    const QString path = makeWave(dir, QStringLiteral("tone.wav"), 22050, 1, 16, 1.0);
    ASSERT_TRUE(engine.OpenInput(path));
    EXPECT_TRUE(driver.messages.empty());
    // One channel of 16 bits makes 2 bytes a frame, and 22050 frames a second make 44100 bytes,
    // which for one second is also the data length.
    EXPECT_EQ(engine.InputFormat(), (PcmFormat{1, 1, 22050, 44100, 2, 16, 0}));
    EXPECT_EQ(engine.InputChannels(), 1);
    EXPECT_EQ(engine.InputSampleRate(), 22050u);
    EXPECT_EQ(engine.DataLength(), 44100u);
    // 12 bytes of RIFF header, 24 of "fmt " with its own header, and 8 of the data chunk's header.
    EXPECT_EQ(engine.DataOffset(), 44u);
    EXPECT_EQ(engine.InputName(), path);
    EXPECT_GT(engine.FormatCount(), 0);
    EXPECT_TRUE(engine.ReopenInput());
}

// Chunks the engine has no use for are skipped, and an odd one takes a pad byte that its size does
// not count. Missing that byte would put the search one byte off for all that follows.
TEST_F(WaveInputTest, FindsChunksAroundOthersAndAfterOddSizedOnes)
{
    const QByteArray samples(400, '\x10');
    const QString path = write(
        QStringLiteral("chunks.wav"),
        riffFile(
            "WAVE",
            {{"LIST", "odd"}, {"fmt ", pcmFmt(8000, 1, 8)}, {"cue ", "12345"}, {"data", samples}, {"LIST", "after"}}));
    ASSERT_TRUE(engine.OpenInput(path));
    EXPECT_EQ(engine.DataLength(), 400u);
    // The RIFF header is 12 bytes, "LIST" 8 + 3 + 1, "fmt " 8 + 16, "cue " 8 + 5 + 1 and the data
    // header 8, so the samples begin at 70.
    EXPECT_EQ(engine.DataOffset(), 12u + 12u + 24u + 14u + 8u) << "behind the padded \"LIST\" and \"cue \"";
}

TEST_F(WaveInputTest, RefusesFilesThatAreNotPlainPcmWaves)
{
    const QByteArray fmt = pcmFmt(44100, 2, 16);
    const QByteArray data(1000, '\0');
    const QString sox24 = dir.filePath(QStringLiteral("extensible.wav")); // sox writes 24 bits as an extensible wave
    ASSERT_EQ(runTool(QStringLiteral("sox"),
                      {QStringLiteral("-n"), QStringLiteral("-b"), QStringLiteral("24"), sox24, QStringLiteral("synth"),
                       QStringLiteral("0.1"), QStringLiteral("sine"), QStringLiteral("440")})
                  .exitCode,
              0);
    const QString adpcm = dir.filePath(QStringLiteral("adpcm.wav"));
    ASSERT_EQ(runTool(QStringLiteral("sox"),
                      {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-e"),
                       QStringLiteral("ima-adpcm"), adpcm, QStringLiteral("synth"), QStringLiteral("0.1"),
                       QStringLiteral("sine"), QStringLiteral("440")})
                  .exitCode,
              0);
    struct Case {
        const char* what;
        QString path;
        int message;
    };
    // Three kinds of refusal: a broken structure, a sound structure with a format tag other than
    // plain PCM, and a file that can't be opened. The short "fmt " has 14 bytes and so lacks the
    // bits per sample. The text is repeated so that its id, not a lack of bytes, is what gives it
    // away.
    const Case cases[] = {
        {"data before fmt", write(QStringLiteral("order.wav"), riffFile("WAVE", {{"data", data}, {"fmt ", fmt}})),
         IdsCorruptInput},
        {"another form type", write(QStringLiteral("avi.wav"), riffFile("AVI ", {{"fmt ", fmt}, {"data", data}})),
         IdsCorruptInput},
        {"not RIFF", write(QStringLiteral("text.wav"), QByteArray("RIFX this is no wave file at all").repeated(20)),
         IdsCorruptInput},
        {"no data", write(QStringLiteral("nodata.wav"), riffFile("WAVE", {{"fmt ", fmt}, {"LIST", "x"}})),
         IdsCorruptInput},
        {"short fmt", write(QStringLiteral("shortfmt.wav"), riffFile("WAVE", {{"fmt ", fmt.left(14)}, {"data", data}})),
         IdsCorruptInput},
        {"empty file", write(QStringLiteral("empty.wav"), {}), IdsCorruptInput},
        {"ADPCM", adpcm, IdsNotPlainPcm},
        {"extensible", sox24, IdsNotPlainPcm},
        {"float",
         write(QStringLiteral("float.wav"), riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 32, 3)}, {"data", data}})),
         IdsNotPlainPcm},
        {"missing", dir.filePath(QStringLiteral("missing.wav")), IdsInputNotOpened},
    };
    const QString good = makeWave(dir, QStringLiteral("good.wav"), 44100, 2, 16, 0.2);
    for (const Case& c : cases) {
        // A good input is opened before each bad one, so that there is something to forget;
        // otherwise an empty name would prove nothing.
        ASSERT_TRUE(engine.OpenInput(good));
        driver.messages.clear();
        EXPECT_FALSE(engine.OpenInput(c.path)) << c.what;
        EXPECT_EQ(driver.messages, std::vector<int>{c.message}) << c.what;
        EXPECT_TRUE(engine.InputName().isEmpty()) << c.what << ": the input is forgotten";
        // Cleared so that the last check sees only what ReopenInput and StartEncoding add: the
        // refusal was reported once already.
        driver.messages.clear();
        EXPECT_FALSE(engine.ReopenInput()) << c.what;
        EXPECT_FALSE(engine.StartEncoding()) << c.what;
        EXPECT_TRUE(driver.messages.empty()) << c.what << ": nothing more is said";
    }
}

TEST_F(WaveInputTest, AcceptsEmptyDataAndDataLongerThanTheFile)
{
    const QByteArray fmt = pcmFmt(44100, 2, 16);
    ASSERT_TRUE(engine.OpenInput(write(QStringLiteral("empty.wav"), riffFile("WAVE", {{"fmt ", fmt}, {"data", {}}}))));
    EXPECT_EQ(engine.DataLength(), 0u);
    // The third value is the size written into the header, here 1000000 for 100 real bytes.
    // Opening does not compare it with the file's length.
    ASSERT_TRUE(engine.OpenInput(write(QStringLiteral("short.wav"),
                                       riffFile("WAVE", {{"fmt ", fmt}, {"data", QByteArray(100, '\0'), 1000000}}))));
    EXPECT_EQ(engine.DataLength(), 1000000u) << "the header's value";
    EXPECT_TRUE(driver.messages.empty());
}

TEST_F(WaveInputTest, InputTheCodecCantReadPassesWithAnEmptyFormatList)
{
    // Each triple is wrong in one respect: the rate, the channel count or the bit depth. All three
    // are still plain PCM, so opening succeeds and only the list stays empty.
    for (const auto& [rate, channels, bits] : {std::tuple{96000, 2, 16}, {44100, 3, 16}, {44100, 1, 12}}) {
        ASSERT_TRUE(engine.OpenInput(
            write(QStringLiteral("odd.wav"),
                  riffFile("WAVE", {{"fmt ", pcmFmt(rate, channels, bits)}, {"data", QByteArray(600, '\0')}}))));
        EXPECT_EQ(engine.FormatCount(), 0) << rate << " Hz, " << channels << " channels, " << bits << " bits";
        // With no entry at that index the name is a dash, so a caller gets text to show instead of
        // an error.
        EXPECT_EQ(engine.FormatName(0), QStringLiteral("-"));
    }
}

// The second argument asks for a check only. A good file still gives its format, but no list is
// built, and both a missing and a broken file are refused without a message. The driver is
// attached just to prove that silence.
TEST_F(WaveInputTest, CheckOnlyShowsNothingAndBuildsNoFormatList)
{
    CLayer3Encoder checker;
    EngineDriver checks(checker);
    EXPECT_TRUE(checker.OpenInput(makeWave(dir, QStringLiteral("tone.wav"), 48000, 2, 24, 0.2), true));
    EXPECT_EQ(checker.InputSampleRate(), 48000u);
    EXPECT_EQ(checker.FormatCount(), 0);
    EXPECT_FALSE(checker.OpenInput(dir.filePath(QStringLiteral("missing.wav")), true));
    EXPECT_FALSE(checker.OpenInput(write(QStringLiteral("bad.wav"), "not a wave"), true));
    EXPECT_TRUE(checks.messages.empty());
}

} // namespace
