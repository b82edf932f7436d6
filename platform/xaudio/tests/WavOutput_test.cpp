// The "wav:" output writes for every stream what the reference decoder's WAVE writer does, and
// the tags of a tagged stream after the samples.
#include "testing/LoweredSizeLimit.h"
#include "testing/MediaFixtures.h"
#include "testing/WaveCheck.h"
#include "xaudio/tests/PlayerHarness.h"

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {
// The reference: mpg123 -w, which is gapless by default too.
std::string referenceWave(const std::string& stream, const std::string& wav)
{
    run("mpg123 -q -w " + shellQuoted(wav) + " " + shellQuoted(stream) + " 2>/dev/null");
    return readFile(wav);
}

// The data size that a WAVE file's header tells.
size_t wavDataBytes(const std::string& wav)
{
    const WaveCheck check = WaveCheck::OfBytes(QByteArray::fromStdString(wav));
    return check.riff && check.dataOffset == 44 ? size_t(check.dataSize) : 0;
}

void expectSameAsReference(const std::string& stream, const QTemporaryDir& dir)
{
    const std::string ours = dir.filePath("ours.wav").toStdString();
    PlayerHarness harness;
    ASSERT_TRUE(harness.convert(stream, ours)) << stream;
    const std::string expected = referenceWave(stream, dir.filePath("reference.wav").toStdString());
    const std::string actual = readFile(ours);
    ASSERT_GT(expected.size(), 44u) << "the reference decoded nothing of " << stream;
    // The same format and samples; a tagged stream's tags follow as a "LIST" chunk.
    const size_t samplesEnd = 44 + wavDataBytes(actual);
    EXPECT_EQ(samplesEnd, expected.size()) << stream;
    EXPECT_TRUE(actual.compare(8, expected.size() - 8, expected, 8) == 0) << stream << ": the WAVE files differ";
    const std::string trailer = actual.substr(std::min(samplesEnd, actual.size()));
    EXPECT_TRUE(trailer.empty() || trailer.compare(0, 4, "LIST") == 0) << stream;
    EXPECT_TRUE(WaveCheck::OfBytes(QByteArray::fromStdString(actual)).sizesAgree()) << stream;
}

class MadeStream : public testing::TestWithParam<std::string> {};

TEST_P(MadeStream, WaveEqualsReference)
{
    QTemporaryDir dir;
    expectSameAsReference(makeStream(recipe(GetParam()), dir.path().toStdString()), dir);
}

std::vector<std::string> recipeNames()
{
    std::vector<std::string> names;
    for (const auto& r : streamRecipes())
        names.push_back(r.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Tools, MadeStream, testing::ValuesIn(recipeNames()),
                         [](const auto& info) { return info.param; });

class CorpusStream : public testing::TestWithParam<std::string> {};

std::string testName(const std::string& path)
{
    std::string name = std::filesystem::path(path).stem().string();
    for (auto& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// Corpus streams whose format changes mid-way. The reference's WAVE writer starts its file anew at
// such a change and so keeps only the last part; the library keeps the first part's format for all
// of the stream. Where mpg123 -w with that format forced (-r, --mono/--stereo) keeps the whole
// stream, the files are the same; elsewhere ours is the longer one.
struct FormatChange {
    const char* file;
    const char* forcedFormat; // mpg123 options
    bool sameAsForced;
};
const FormatChange FormatChanges[] = {
    {"l2-nonstandard-fl1_fl2_ff.bit", "-r 32000 --stereo", false},
    {"l3-he_mode.bit", "-r 44100 --mono", true},
    {"l3-nonstandard-compl-sideinfo-size.bit", "-r 48000 --mono", true},
    {"l3-nonstandard-he_44_48khz.bit", "-r 44100 --mono", false},
};

const FormatChange* formatChangeOf(const std::string& path)
{
    for (const auto& change : FormatChanges)
        if (std::filesystem::path(path).filename() == change.file)
            return &change;
    return nullptr;
}

// Every stream of the corpus, illegal ones too, comes to its end; where the reference decodes it,
// the WAVE files are the same.
TEST_P(CorpusStream, FinishesAndEqualsReference)
{
    QTemporaryDir dir;
    const std::string stream = GetParam();
    const std::string ours = dir.filePath("ours.wav").toStdString();
    PlayerHarness harness;
    harness.send(XA_MSG_OUTPUT_OPEN, "wav:" + ours);
    harness.send(XA_MSG_INPUT_OPEN, stream);
    const bool opened = harness.waitFor(
        [](const Notice& n) { return n.is(XA_NOTIFY_INPUT_STATE, XA_INPUT_OPENED) || n.n.code == XA_NOTIFY_ERROR; });
    ASSERT_TRUE(opened) << "neither opened nor refused";
    const std::string reference = dir.filePath("reference.wav").toStdString();
    const std::string expected = referenceWave(stream, reference);
    if (!harness.notices(XA_NOTIFY_ERROR).empty()) {
        EXPECT_LE(expected.size(), 44u) << "refused what the reference decodes: "
                                        << harness.notices(XA_NOTIFY_ERROR)[0].text;
        return;
    }
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF, 60));
    harness.send(XA_MSG_OUTPUT_CLOSE);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_OUTPUT_STATE, XA_OUTPUT_CLOSED));
    const std::string actual = readFile(ours);
    if (const FormatChange* change = formatChangeOf(stream)) {
        run("mpg123 -q " + std::string(change->forcedFormat) + " -w " + shellQuoted(reference) + " "
            + shellQuoted(stream) + " 2>/dev/null");
        const std::string forced = readFile(reference);
        if (change->sameAsForced) {
            EXPECT_TRUE(actual == forced) << "differs from the reference with the first format forced";
        } else {
            EXPECT_GT(actual.size(), forced.size());
        }
        EXPECT_EQ(actual.size(), 44 + wavDataBytes(actual));
    } else if (expected.size() > 44) {
        EXPECT_TRUE(actual == expected) << "the WAVE files differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusStream, testing::ValuesIn(corpusFiles()),
                         [](const auto& info) { return testName(info.param); });
} // namespace

namespace {
std::string dataOf(const std::string& wav)
{
    return wav.size() > 44 ? wav.substr(44) : std::string();
}

std::string referenceData(const std::string& stream, const QTemporaryDir& dir, const char* name)
{
    return dataOf(referenceWave(stream, dir.filePath(name).toStdString()));
}
} // namespace

// Streams that change rate and channels mid-way keep the first format, and nothing of them is lost
// (the reference's WAVE writer keeps only the last part of such a stream): the later parts are
// resampled (22050 -> 44100 Hz) and spread to stereo.
TEST(FormatChange, KeepsFirstFormatAndEveryPart)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string first = makeStream(recipe("cbr"), folder);    // 44100 Hz stereo
    const std::string second = makeStream(recipe("mpeg2"), folder); // 22050 Hz stereo
    const std::string third = makeStream(recipe("mono"), folder);   // 44100 Hz mono
    const std::string joined = folder + "/joined.mp3";
    ASSERT_TRUE(run("cat " + shellQuoted(first) + " " + shellQuoted(second) + " " + shellQuoted(third) + " > "
                    + shellQuoted(joined)));
    const std::string ours = folder + "/ours.wav";
    PlayerHarness harness;
    ASSERT_TRUE(harness.convert(joined, ours));

    const std::string wav = readFile(ours);
    const std::string part1 = referenceData(first, dir, "1.wav");
    const std::string part2 = referenceData(second, dir, "2.wav");
    const std::string part3 = referenceData(third, dir, "3.wav");
    ASSERT_GE(wav.size(), 44u);
    // The format chunk's fields: tag, channels, rate, byte rate, block size, bits.
    EXPECT_EQ(wav.substr(20, 16), readFile(folder + "/1.wav").substr(20, 16)) << "not the first part's format";
    EXPECT_EQ(wavDataBytes(wav), wav.size() - 44);
    // Gapless trimming applies at the start of the stream only: each later part keeps its encoder
    // delay and padding, less than three frames of 1152 samples each.
    const size_t parts = part1.size() + 2 * part2.size() + 2 * part3.size();
    EXPECT_GE(wav.size() - 44, parts);
    EXPECT_LE(wav.size() - 44, parts + 2 * 3 * 1152 * 4);
    EXPECT_TRUE(wav.compare(44, part1.size(), part1) == 0) << "the first part is not decoded as on its own";
}

// A stream of the recipe, damaged in the middle by 3000 bytes of noise.
std::string damagedStream(const QTemporaryDir& dir)
{
    const std::string stream = makeStream(recipe("cbr"), dir.path().toStdString());
    std::string bytes = readFile(stream);
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 3000; ++i)
        bytes[i] = static_cast<char>(i * 7919 % 251);
    const std::string damaged = dir.filePath("damaged.mp3").toStdString();
    QFile out(QString::fromStdString(damaged));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return damaged;
}

// A stream damaged in the middle is decoded as the reference does it: the damaged frames are
// skipped and decoding resynchronises.
TEST(DamagedStream, ResynchronisesAsReference)
{
    QTemporaryDir dir;
    expectSameAsReference(damagedStream(dir), dir);
}

// Asked for whole files only, a file whose input breaks off is given up: the path keeps what it
// had, and the error tells how far the decoding got.
TEST(DamagedStream, AWholeFileOnlyOutputIsGivenUpWhenTheInputBreaksOff)
{
    QTemporaryDir dir;
    const std::string damaged = damagedStream(dir);
    const std::string wav = dir.filePath("out.wav").toStdString();
    std::ofstream(wav, std::ios::binary) << "older";
    PlayerHarness harness;
    harness.send(XA_MSG_OUTPUT_OPEN, "wav:" + wav, XA_OUTPUT_WHOLE_ONLY);
    harness.send(XA_MSG_INPUT_OPEN, damaged);
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF));
    harness.send(XA_MSG_OUTPUT_CLOSE);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_OUTPUT_STATE, XA_OUTPUT_CLOSED));
    const std::vector<Notice> errors = harness.notices(XA_NOTIFY_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("Cannot decode \"" + damaged + "\" after 0:0"), std::string::npos) << errors[0].text;
    EXPECT_EQ(readFile(wav), "older");
    EXPECT_FALSE(std::filesystem::exists(wav + ".part"));
}

namespace {
// `stream` twice over: the length its header tells is that of the first half.
std::string twice(const std::string& stream, const std::string& folder)
{
    const std::string joined = folder + "/twice.mp3";
    run("cat " + shellQuoted(stream) + " " + shellQuoted(stream) + " > " + shellQuoted(joined));
    return joined;
}
} // namespace

// With a plain file's sizes held to 800,000 bytes, the 4-second stream's 705,600 bytes of samples
// may come too near: its file is an "RF64" file with the same samples as the reference's plain one.
TEST(LargeOutput, AStreamThatMayOutgrowThirtyTwoBitSizesGetsAnRf64File)
{
    const LoweredSizeLimit limit(800'000);
    QTemporaryDir dir;
    const std::string stream = makeStream(recipe("cbr"), dir.path().toStdString());
    const std::string small = makeStream(recipe("mono"), dir.path().toStdString());
    PlayerHarness harness;
    for (const std::string& input : {stream, small}) {
        const bool large = input == stream;
        SCOPED_TRACE(large ? "large" : "small");
        const std::string ours = dir.filePath(large ? "large.wav" : "small.wav").toStdString();
        ASSERT_TRUE(harness.convert(input, ours));
        const std::string reference = referenceWave(input, dir.filePath("reference.wav").toStdString());
        const std::string actual = readFile(ours);
        const WaveCheck check = WaveCheck::OfBytes(QByteArray::fromStdString(actual));
        EXPECT_EQ(check.rf64, large);
        EXPECT_TRUE(check.sizesAgree());
        EXPECT_TRUE(actual.compare(check.dataOffset, std::string::npos, reference, 44) == 0)
            << "not the reference's samples";
        const auto closed = harness.notices(XA_NOTIFY_OUTPUT_STATE);
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(qint64(closed[0].n.samples), check.frames()) << "told another length than it holds";
        EXPECT_EQ(closed[0].n.frequency, 44100u);
        EXPECT_EQ(closed[0].n.text, nullptr);
    }
}

// The length told by the stream's header is half the truth: a plain file that can't hold it all
// fails as it outgrows its sizes, and the file it was to replace stays as it was.
TEST(LargeOutput, AFileThatOutgrowsItsFormFailsAndTheOldFileStays)
{
    const LoweredSizeLimit limit(1'000'000);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string stream = twice(makeStream(recipe("cbr"), folder), folder);
    const std::string wav = folder + "/song.wav";
    std::ofstream(wav) << "the old file";
    PlayerHarness harness;
    ASSERT_TRUE(harness.open(stream, wav));
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_STOPPED));
    harness.send(XA_MSG_OUTPUT_CLOSE);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_OUTPUT_STATE, XA_OUTPUT_CLOSED));
    const auto errors = harness.notices(XA_NOTIFY_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "The output failed: cannot write \"" + wav + "\": File too large.");
    EXPECT_EQ(readFile(wav), "the old file");
    EXPECT_FALSE(std::filesystem::exists(wav + ".part"));
}
