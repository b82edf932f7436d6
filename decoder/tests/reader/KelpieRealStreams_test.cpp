// Streams made by others: the corpus of conformance and damaged streams in testdata/mpeg-corpus, and files the real
// encoder makes in the test.
#include "tests/reader/KelpieFixtures.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Loads files the tests did not assemble byte by byte and compares the record with an independent
// source. The corpus tests search or name files below this folder, whose path is fixed when the
// tests are built, and check them against their own bytes or a table. The encoder tests run sox,
// lame and ffprobe as separate processes: SetUp makes one wave, encode() turns it into an MP3 and
// the test loads that. A program that can't be started fails the test instead of skipping it.
const QString kCorpus = QStringLiteral(MPEG_CORPUS_DIR);

// Makes a new reader for each path, so no file sees values from another, and returns it whole,
// because callers need the first frame's position and the ranges read besides Info.
TMPEGAudio ReadFile(const QString& path)
{
    TMPEGAudio reader;
    reader.Clear();
    reader.SetFileName(path);
    return reader;
}

// Reads four bytes with the highest first, as a frame header is stored. A file that can't be
// opened or ends too early gives 0, which has no sync pattern and so never passes for a header.
uint32_t HeaderAt(const QString& path, int64_t offset)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return 0;
    const QByteArray bytes = file.read(4);
    if (bytes.size() < 4)
        return 0;
    // Goes through uint8_t because char may be signed: 0xFF would otherwise widen to 0xFFFFFFFF
    // and spill into the other bytes.
    const auto byte = [&](int i) { return uint32_t(uint8_t(bytes[i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

TEST(KelpieCorpus, EveryStreamLoadsAndAValidOneStartsWithItsHeader)
{
    int streams = 0;
    int valid = 0;
    QDirIterator it(kCorpus, {"*.bit", "*.mp3"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        const TMPEGAudio reader = ReadFile(path);
        const TMPEGAudioInfo& info = reader.Info;
        const int64_t size = QFileInfo(path).size();
        ++streams;
        EXPECT_EQ(info.FullPath, path);
        // Files of 5 bytes or fewer are not scanned, and their length stays 0.
        EXPECT_EQ(info.FileLength, size > 5 ? size : 0);
        if (!reader.IsMPEGAudio())
            continue;
        ++valid;
        EXPECT_LE(reader.FirstFramePos + 4, info.FileLength);
        TMPEGAudioInfo first;
        first.FileLength = info.FileLength;
        first.FileDateTime = info.FileDateTime;
        EXPECT_TRUE(DecodeFrameHeader(HeaderAt(path, reader.FirstFramePos), first));
        // Only the values that stay the same throughout a stream are compared. The record holds
        // the second header's values, and bit rate or padding may differ there from the first.
        EXPECT_EQ(first.Version, info.Version);
        EXPECT_EQ(first.Layer, info.Layer);
        EXPECT_EQ(first.SampleRate, info.SampleRate);
    }
    // An empty or misplaced corpus folder would pass the loop without a single check; these lower
    // limits make it fail.
    EXPECT_GT(streams, 80);
    EXPECT_GT(valid, 60);
}

TEST(KelpieCorpus, KnownStreams)
{
    struct Case {
        const char* file;
        bool valid;
        int64_t firstFramePos;
        uint8_t version, layer, mode;
        int32_t sampleRate, bitRate;
    };
    // Stream parameters as a reference decoder reports them.
    const Case cases[] = {
        {"l3-sin1k0db.bit", true, 215, 1, 3, 1, 44100, 128}, // 215 zero bytes before the first frame
        {"M2L3_noise.bit", true, 0, 2, 3, 1, 22050, 96},
        {"l3-test45.bit", true, 0, 2, 3, 1, 22050, 160},
        {"l1-fl5.bit", true, 0, 1, 1, 2, 48000, 448},
        {"l2-fl13.bit", true, 0, 1, 2, 3, 32000, 32},
        {"l2-test32.bit", true, 0, 2, 2, 0, 24000, 128},
        {"l3-he_mode.bit", true, 0, 1, 3, 3, 44100, 128},
        {"l2-nonstandard-free_format.bit", false, 0, 0, 0, 0, 0, 0},
        {"l3-he_free.bit", false, 0, 0, 0, 0, 0, 0},
        {"l3-nonstandard-vbrtag-only.bit", false, 0, 0, 0, 0, 0, 0}, // one frame: no second header
        {"l3-nonstandard-small.bit", false, 0, 0, 0, 0, 0, 0},       // 5 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TMPEGAudio reader = ReadFile(kCorpus + "/" + c.file);
        ASSERT_EQ(reader.IsMPEGAudio(), c.valid);
        // The zeros in the rows of rejected streams only fill the table and are not compared.
        if (!c.valid)
            continue;
        EXPECT_EQ(reader.FirstFramePos, c.firstFramePos);
        ExpectStream(reader.Info, c.version, c.layer, c.sampleRate, c.bitRate);
        EXPECT_EQ(reader.Info.Mode, c.mode);
    }
    EXPECT_EQ(ReadFile(kCorpus + "/l3-nonstandard-small.bit").Info.FileLength, 0);
}

TEST(KelpieCorpus, ATypicalStreamIsReadOnlyAtItsStartAndItsLast128Bytes)
{
    const QString path = kCorpus + "/performance/MEANDR_PHASE0.mp3";
    const int64_t size = QFileInfo(path).size();
    // Makes sure the file is long enough for the first chunk and the last 128 bytes to be separate
    // reads.
    ASSERT_GT(size, 1'000'000);
    const TMPEGAudio reader = ReadFile(path);
    ASSERT_TRUE(reader.IsMPEGAudio());
    const std::vector<FileByteRange> expected = {{0, BufferedFileReader::kFirstChunk}, {size - 128, 128}};
    EXPECT_EQ(reader.LastRangesRead(), expected);
}

// Files made by the real encoder from 12 seconds of a sine tone.
class KelpieEncoded : public ::testing::Test {
protected:
    void SetUp() override
    {
        wave = folder.path("tone.wav");
        // A fatal failure in SetUp keeps the test body from running, so encode() can count on the
        // wave being there.
        ASSERT_EQ(run("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wave, "synth", "12", "sine", "440"}), 0);
    }

    // Gives the program's exit code, or -1 if it did not start, crashed or took over 60 seconds. A
    // program still running then is killed when process goes out of scope.
    static int run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    // Lets ffprobe decode the first audio stream and count its frames. Commas and line ends are
    // removed before the number is read, and -1 stands for any failure, including output that is
    // no number.
    static int64_t countFrames(const QString& mp3)
    {
        QProcess probe;
        probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "a:0", "-show_entries",
                                "stream=nb_read_frames", "-of", "csv=p=0", mp3});
        if (!probe.waitForFinished(60'000) || probe.exitCode() != 0)
            return -1;
        bool ok = false;
        const int64_t frames = QString::fromLatin1(probe.readAllStandardOutput()).remove(',').trimmed().toLongLong(&ok);
        return ok ? frames : -1;
    }

    // Takes the options by value because it adds the input and output names after them, the order
    // lame expects. A failed run gives a null string, so callers check isEmpty() before they load.
    QString encode(const QString& name, QStringList options)
    {
        const QString mp3 = folder.path(name);
        options << "--quiet" << wave << mp3;
        return run("lame", options) == 0 ? mp3 : QString();
    }

    Folder folder;
    QString wave;
};

TEST_F(KelpieEncoded, ConstantBitRateWithTag)
{
    const QString mp3 = encode("cbr.mp3",
                               {"-b", "128", "--id3v1-only", "--tt", "Real title", "--ta", "Real artist", "--tl",
                                "Real album", "--ty", "1999", "--tc", "Real comment", "--tn", "7", "--tg", "Rock"});
    ASSERT_FALSE(mp3.isEmpty());
    const TMPEGAudio reader = ReadFile(mp3);
    const TMPEGAudioInfo& info = reader.Info;
    ASSERT_TRUE(reader.IsMPEGAudio());
    EXPECT_EQ(reader.FirstFramePos, 0);
    ExpectStream(info, 1, 3, 44100, 128);
    // The last 128 bytes are the tag and don't count as stream; the division cuts off the part of
    // a second left over.
    EXPECT_EQ(info.Duration, uint32_t((info.FileLength - 128) * 8 / 128'000));
    EXPECT_EQ(info.Duration, 12u);
    ExpectTagFields(info, {"TAG", "Real title", "Real artist", "Real album", "1999", "Real comment", 7, 17});
    EXPECT_EQ(GenreName(info.Genre), "Rock");
    const std::vector<FileByteRange> expected = {{0, BufferedFileReader::kFirstChunk}, {info.FileLength - 128, 128}};
    EXPECT_EQ(reader.LastRangesRead(), expected);
}

TEST_F(KelpieEncoded, ConstantBitRatePlayTimeLeavesALargeLeadingTagOut)
{
    // An ID3v2 tag of some 128 KB (as much padding as the encoder gives; a cover picture is of that
    // size) before 12 seconds of stream, which are 190 KB: the whole file would count 20 seconds.
    const QString mp3 = encode("tagged.mp3",
                               {"-b", "128", "--id3v2-only", "--tt", "Tagged", "--pad-id3v2-size", "400000"});
    ASSERT_FALSE(mp3.isEmpty());
    const TMPEGAudio reader = ReadFile(mp3);
    ASSERT_TRUE(reader.IsMPEGAudio());
    // At 16,000 bytes a second, 100,000 leading bytes stand for more than 6 seconds. Without this
    // check, a tag too small to change the play time could let the 12 seconds below pass.
    EXPECT_GT(reader.FirstFramePos, 100'000);
    EXPECT_EQ(reader.Info.FileLength, QFileInfo(mp3).size());
    EXPECT_EQ(reader.Info.Duration, 12u);
}

TEST_F(KelpieEncoded, AnInfoFrameGivesTheSamplesPlayedOfAConstantBitRate)
{
    // 9.98 seconds, whose bytes with the Info frame and the encoder's delay and padding make 10.
    const QString shortWave = folder.path("short.wav");
    ASSERT_EQ(run("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", shortWave, "synth", "9.98", "sine", "440"}), 0);
    const QString mp3 = folder.path("info.mp3");
    ASSERT_EQ(run("lame", {"--quiet", "-b", "128", shortWave, mp3}), 0);
    QFile file(mp3);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray encoded = file.readAll();
    ASSERT_EQ(encoded.mid(36, 4), "Info");

    struct Case {
        const char* what;
        int at; // a byte of the Info frame changed, or -1
        uint32_t duration;
    };
    const Case cases[] = {
        {"as the encoder wrote it", -1, 9},
        {"its extension's CRC broken: the frames with the delay and padding", 36 + 155, 10},
        {"no frame count: the stream's bytes", 36 + 7, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray changed = encoded;
        if (c.at >= 0)
            changed[c.at] = char(c.at == 36 + 7 ? 0 : changed[c.at] ^ 0x5A);
        const QString path = folder.path("changed.mp3");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(changed), changed.size());
        out.close();
        const TMPEGAudio reader = ReadFile(path);
        ASSERT_TRUE(reader.IsMPEGAudio());
        EXPECT_EQ(reader.FirstFramePos, 0);
        ExpectStream(reader.Info, 1, 3, 44100, 128);
        EXPECT_EQ(reader.Info.Duration, c.duration);
    }
}

TEST_F(KelpieEncoded, VariableBitRateStreamsCarryAXingHeader)
{
    struct Case {
        QStringList options;
        uint8_t version;
        int32_t sampleRate;
        uint8_t mode;
    };
    // The rows cover stereo and mono for MPEG 1 and MPEG 2, since version and channel mode decide
    // where the Xing header lies. Version 3 is MPEG 2.5, which has the 11,025 Hz rate.
    const Case cases[] = {
        {{"-V", "5"}, 1, 44100, 1},
        {{"-V", "5", "-m", "m"}, 1, 44100, 3},
        {{"-V", "5", "--resample", "22.05"}, 2, 22050, 1},
        {{"-V", "5", "--resample", "22.05", "-m", "m"}, 2, 22050, 3},
        {{"-V", "5", "--resample", "11.025"}, 3, 11025, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const QString mp3 = encode("vbr.mp3", c.options);
        ASSERT_FALSE(mp3.isEmpty());
        const TMPEGAudio reader = ReadFile(mp3);
        const TMPEGAudioInfo& info = reader.Info;
        ASSERT_TRUE(reader.IsMPEGAudio());
        EXPECT_EQ(info.Version, c.version);
        EXPECT_EQ(info.SampleRate, c.sampleRate);
        EXPECT_EQ(info.Mode, c.mode);
        EXPECT_EQ(info.BitRate, -1);
        EXPECT_EQ(info.Duration, 12u);
        // The average frame length: the file over the frame count, which a reference decoder counts
        // without the Xing frame itself (or with it).
        const int64_t frames = countFrames(mp3);
        // countFrames() gives -1 on failure, and 0 would divide by zero below, so the test stops
        // here for both.
        ASSERT_GT(frames, 0);
        // One frame more or less can change the rounded result: 100,000 bytes give 217 over 460
        // frames but 216 over 461, so both are accepted.
        EXPECT_TRUE(info.FrameLength == info.FileLength / frames || info.FrameLength == info.FileLength / (frames + 1))
            << info.FrameLength << " bytes for " << frames << " frames in " << info.FileLength;
    }
}

} // namespace
