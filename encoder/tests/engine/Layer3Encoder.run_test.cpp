#include "acm/tests/FakeDrivers.h"
#include "engine/OutputWriter.h"
#include "engine/StringTable.h"
#include "testing/ReadGate.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class EncodeRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    int indexOf(const QString& description) const
    {
        for (int i = 0; i < engine.FormatCount(); ++i)
            if (engine.FormatName(i) == description)
                return i;
        ADD_FAILURE() << "not offered: " << description.toStdString();
        return -1;
    }

    // Opens the input, encodes it to `output` in the described format and waits for the end.
    bool encode(const QString& input, const QString& output, const QString& description, bool wave)
    {
        if (!engine.OpenInput(input))
            return false;
        engine.SetFormatIndex(indexOf(description));
        engine.SetWriteWave(wave);
        engine.SetOutputName(output);
        return engine.StartEncoding() && driver.WaitForEnd();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    CLayer3Encoder engine;
    EngineDriver driver{engine};
};

struct Layer3Case {
    const char* what;
    std::function<QString(const QTemporaryDir&)> makeInput;
    QString format;
    bool wave;
    double minimumSnrDb;
};

QString probe(const QString& file, const QString& entries)
{
    return QString::fromUtf8(runTool(QStringLiteral("ffprobe"),
                                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                      entries, QStringLiteral("-of"), QStringLiteral("default=nw=1"), file})
                                 .out)
        .trimmed();
}

TEST_F(EncodeRunTest, OutputsDecodeToTheInputsLengthChannelsAndSound)
{
    const QStringList tones = {QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("sine"),
                               QStringLiteral("1250")};
    const QStringList noise = {QStringLiteral("pinknoise")};
    const Layer3Case cases[] = {
        {"stereo tones 44.1 kHz 16-bit", [&](const auto& d) { return makeWave(d, "a.wav", 44100, 2, 16, 3, tones); },
         QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), true, 20},
        {"mono tones 22.05 kHz 8-bit", [&](const auto& d) { return makeWave(d, "b.wav", 22050, 1, 8, 3, tones); },
         QStringLiteral("32 kBit/s, 22,050 Hz, Mono"), false, 18},
        {"stereo speech 48 kHz 24-bit", [&](const auto& d) { return makeSpeech(d, "c.wav", 48000, 2, 24); },
         QStringLiteral("128 kBit/s, 48,000 Hz, Stereo"), true, 18},
        {"mono speech 22.05 kHz 16-bit", [&](const auto& d) { return makeSpeech(d, "d.wav", 22050, 1, 16); },
         QStringLiteral("64 kBit/s, 22,050 Hz, Mono"), false, 15},
        {"stereo noise 44.1 kHz 24-bit", [&](const auto& d) { return makeWave(d, "e.wav", 44100, 2, 24, 3, noise); },
         QStringLiteral("192 kBit/s, 44,100 Hz, Stereo"), true, 12},
        {"stereo tones mixed down", [&](const auto& d) { return makeWave(d, "f.wav", 44100, 2, 16, 3, tones); },
         QStringLiteral("64 kBit/s, 44,100 Hz, Mono"), false, 20},
        {"stereo tones 48 kHz to 8 kHz", [&](const auto& d) { return makeWave(d, "g.wav", 48000, 2, 16, 3, tones); },
         QStringLiteral("24 kBit/s, 8,000 Hz, Stereo"), true, 18},
        {"mono noise 48 kHz 32-bit", [&](const auto& d) { return makeWave(d, "h.wav", 48000, 1, 32, 3, noise); },
         QStringLiteral("96 kBit/s, 48,000 Hz, Mono"), false, 8},
    };
    for (const Layer3Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString input = c.makeInput(dir);
        const QString output = input + (c.wave ? QStringLiteral(".out.wav") : QStringLiteral(".out.mp3"));
        ASSERT_TRUE(encode(input, output, c.format, c.wave));
        EXPECT_TRUE(driver.messages.empty());

        const FormatRecord record = engine.Formats()[std::size_t(engine.GetFormatIndex())];
        const auto layer3 = *MpegLayer3Format::fromBytes(record.format);
        const int rate = int(layer3.wave.samplesPerSec);
        const int channels = layer3.wave.channels;
        const auto reference = referenceOf(input, rate, channels);
        ASSERT_TRUE(reference);
        const std::size_t samplesPerFrame = rate >= 32000 ? 1152 : 576;
        for (const auto& decoded : {decodeWithFfmpeg(output), decodeWithMpg123(output)}) {
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->rate, rate);
            EXPECT_EQ(decoded->channels, channels);
            EXPECT_GE(decoded->frames(), reference->frames());
            EXPECT_LE(decoded->frames(), reference->frames() + layer3.codecDelay + samplesPerFrame);
            EXPECT_GE(signalToNoiseDb(*reference, *decoded, 2 * layer3.codecDelay), c.minimumSnrDb);
        }
        if (c.wave) {
            EXPECT_EQ(probe(output, QStringLiteral("format=format_name")), QStringLiteral("format_name=wav"));
            EXPECT_EQ(probe(output, QStringLiteral("stream=codec_name")), QStringLiteral("codec_name=mp3"));
        }
    }
}

TEST_F(EncodeRunTest, RiffOutputHasTheFixedLayoutAroundTheRawStream)
{
    const QString input = makeSpeech(dir, QStringLiteral("speech.wav"), 44100, 2, 16);
    const QString format = QStringLiteral("112 kBit/s, 44,100 Hz, Stereo");
    ASSERT_TRUE(encode(input, path(QStringLiteral("out.mp3")), format, false));
    ASSERT_TRUE(encode(input, path(QStringLiteral("out.wav")), format, true));
    const QByteArray raw = readAll(path(QStringLiteral("out.mp3")));
    const QByteArray file = readAll(path(QStringLiteral("out.wav")));
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    const FormatRecord& record = engine.Formats()[std::size_t(indexOf(format))];
    EXPECT_EQ(riff->format, QByteArray(reinterpret_cast<const char*>(record.format.data()), 32));
    EXPECT_EQ(riff->factValue, engine.DataLength()) << "the input's data length in bytes";
    EXPECT_EQ(riff->dataSize, std::uint32_t(raw.size()));
    EXPECT_EQ(riff->data, raw) << "the same stream as the raw form";
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_EQ(riff->tail, raw.size() % 2 ? QByteArray(1, '\0') : QByteArray());
    EXPECT_TRUE(driver.messages.empty());
}

TEST_F(EncodeRunTest, OddStreamLengthGetsAPadByteThatTheRiffSizeCounts)
{
    const QString format = QStringLiteral("128 kBit/s, 44,100 Hz, Stereo");
    for (int step = 0; step < 20; ++step) {
        const QString input = makeWave(dir, QStringLiteral("t%1.wav").arg(step), 44100, 2, 16, 0.5 + 0.03 * step);
        const QString output = input + QStringLiteral(".out.wav");
        ASSERT_TRUE(encode(input, output, format, true));
        const QByteArray file = readAll(output);
        const auto riff = parseRiffOutput(file);
        ASSERT_TRUE(riff);
        if (riff->dataSize % 2 == 0)
            continue;
        EXPECT_EQ(riff->tail, QByteArray(1, '\0'));
        EXPECT_EQ(file.size(), 72 + qsizetype(riff->dataSize) + 1);
        EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
        ASSERT_TRUE(decodeWithFfmpeg(output));
        return;
    }
    FAIL() << "no input length gave an odd stream";
}

TEST_F(EncodeRunTest, EmptyDataGivesAnEmptyStream)
{
    const QString input = path(QStringLiteral("empty.wav"));
    writeAll(input, riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 16)}, {"data", {}}}));
    ASSERT_TRUE(
        encode(input, path(QStringLiteral("empty.out.wav")), QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), true));
    const QByteArray file = readAll(path(QStringLiteral("empty.out.wav")));
    EXPECT_EQ(file.size(), 72);
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->dataSize, 0u);
    EXPECT_EQ(riff->factValue, 0u);
    EXPECT_EQ(riff->riffSize, 64u);

    ASSERT_TRUE(
        encode(input, path(QStringLiteral("empty.mp3")), QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), false));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("empty.mp3"))));
    EXPECT_EQ(QFileInfo(path(QStringLiteral("empty.mp3"))).size(), 0);
    EXPECT_TRUE(driver.messages.empty());
}

TEST_F(EncodeRunTest, DataShorterThanItsHeaderEndsNormallyWithABarForItsWholeSize)
{
    // One second of sound under a header that claims 200 MiB: more blocks than 16 bits count.
    const QByteArray samples = WalkRiff(readAll(makeWave(dir, QStringLiteral("s.wav"), 44100, 2, 16, 1))).back().data;
    const std::uint32_t claimed = 200u << 20;
    const QString input = path(QStringLiteral("short.wav"));
    writeAll(input, riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 16)}, {"data", samples, claimed}}));
    const QString output = path(QStringLiteral("short.out.wav"));
    ASSERT_TRUE(encode(input, output, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), true));
    EXPECT_TRUE(driver.messages.empty());
    EXPECT_EQ(driver.rangeMaximum, int(claimed / 2048));
    EXPECT_EQ(driver.lastPosition, 0) << "the bar goes back to 0 at the end";
    EXPECT_GT(driver.highestPosition, 0) << "the bar moved";
    const auto riff = parseRiffOutput(readAll(output));
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->factValue, claimed);
    const auto decoded = decodeWithFfmpeg(output);
    ASSERT_TRUE(decoded);
    EXPECT_GE(decoded->frames(), 44100u);
    EXPECT_LE(decoded->frames(), 44100u + 1105 + 1152);
}

TEST_F(EncodeRunTest, CancelLeavesAValidShorterFile)
{
    const QString input = makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, 60, {QStringLiteral("pinknoise")});
    // The worker's reads wait at a quarter of the input; the cancel comes before they go on.
    ReadGate gate({{input, QFileInfo(input).size() / 4}});
    QObject::connect(&gate, &ReadGate::held, [&] {
        engine.RequestCancel();
        gate.open();
    });
    gate.arm();
    const QString output = path(QStringLiteral("long.out.wav"));
    ASSERT_TRUE(encode(input, output, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), true));
    EXPECT_TRUE(driver.messages.empty());
    const QByteArray file = readAll(output);
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_GT(riff->dataSize, 0u);
    EXPECT_LT(riff->dataSize, 60u * 16000 / 2) << "well short of the whole";
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_EQ(qsizetype(riff->dataSize) + 72 + qsizetype(riff->dataSize % 2), file.size());
    EXPECT_EQ(riff->factValue, engine.DataLength()) << "still the whole input's length";
    const auto decoded = decodeWithFfmpeg(output);
    ASSERT_TRUE(decoded);
    EXPECT_GT(decoded->frames(), 0u);
    EXPECT_LT(decoded->frames(), 30u * 44100);
}

TEST_F(EncodeRunTest, ACancelBeforeTheRunDoesNotCutIt)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 2);
    ASSERT_TRUE(engine.OpenInput(input));
    engine.RequestCancel();
    const QString output = path(QStringLiteral("a.mp3"));
    ASSERT_TRUE(encode(input, output, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), false));
    const auto decoded = decodeWithMpg123(output);
    ASSERT_TRUE(decoded);
    EXPECT_GE(decoded->frames(), 2u * 44100);
}

TEST_F(EncodeRunTest, ReplacesAnExistingOutput)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 22050, 1, 16, 1);
    const QString output = path(QStringLiteral("a.out.wav"));
    writeAll(output, QByteArray(1 << 20, 'x'));
    ASSERT_TRUE(encode(input, output, QStringLiteral("32 kBit/s, 22,050 Hz, Mono"), true));
    const QByteArray file = readAll(output);
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_LT(file.size(), 10000);
}

TEST_F(EncodeRunTest, AnOutputThatAnotherRunIsWritingCantBeOpened)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 22050, 1, 16, 1);
    const QString output = path(QStringLiteral("a.out.wav"));
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "a new file");
        if (existing)
            writeAll(output, "mine");
        // Another run has created the output and is writing it.
        OutputWriter other(OutputForm::Raw);
        ASSERT_TRUE(other.Create(output));
        ASSERT_TRUE(other.WriteData(reinterpret_cast<const std::uint8_t*>("theirs"), 6));

        driver.messages.clear();
        ASSERT_TRUE(encode(input, output, QStringLiteral("32 kBit/s, 22,050 Hz, Mono"), true));
        EXPECT_EQ(driver.messages, std::vector<int>{IdsOutputNotOpened});
        if (existing) {
            EXPECT_EQ(readAll(output), "mine");
        }
        ASSERT_TRUE(other.Close());
        EXPECT_EQ(readAll(output), "theirs") << "the other run's file, whole";
    }
}

TEST_F(EncodeRunTest, OutputThatCantBeCreatedOrWrittenIsReportedBeforeTheEnd)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 3);
    writeAll(path(QStringLiteral("plain-file")), "x");
    struct Case {
        QString output;
        bool wave;
        int message;
    };
    const Case cases[] = {
        {path(QStringLiteral("missing/a.mp3")), false, IdsOutputNotOpened},
        {path(QStringLiteral("plain-file/a.wav")), true, IdsOutputNotOpened},
        {QStringLiteral("/dev/full"), true, IdsOutputIncomplete},
        {QStringLiteral("/dev/full"), false, IdsOutputIncomplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        EngineDriver run(engine);
        run.onMessage = [&](int) {
            // The worker waits while the message is up: a whole other run ends meanwhile, and this
            // one, which has only its end left, does not.
            CLayer3Encoder other;
            EngineDriver otherRun(other);
            ASSERT_TRUE(other.OpenInput(input));
            other.SetFormatIndex(indexOf(QStringLiteral("128 kBit/s, 44,100 Hz, Stereo")));
            other.SetOutputName(path(QStringLiteral("other.mp3")));
            ASSERT_TRUE(other.StartEncoding() && otherRun.WaitForEnd());
            EXPECT_TRUE(engine.IsEncoding());
            EXPECT_EQ(run.events.back(), QStringLiteral("message %1").arg(c.message));
        };
        ASSERT_TRUE(engine.OpenInput(input));
        engine.SetFormatIndex(indexOf(QStringLiteral("128 kBit/s, 44,100 Hz, Stereo")));
        engine.SetWriteWave(c.wave);
        engine.SetOutputName(c.output);
        ASSERT_TRUE(engine.StartEncoding());
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(run.messages, std::vector<int>{c.message});
        ASSERT_EQ(run.events.size(), 3u);
        EXPECT_EQ(run.events[1], QStringLiteral("message %1").arg(c.message));
        EXPECT_EQ(run.events[2], QStringLiteral("finished 1066")) << "the end follows the message";
        EXPECT_FALSE(run.offMainThread);
        EXPECT_TRUE(engine.InputName().isEmpty()) << "the input is forgotten";
        EXPECT_FALSE(engine.StartEncoding());
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

TEST_F(EncodeRunTest, RefusesAnOutputThatIsTheInputBeforeWritingAnything)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 1);
    const QByteArray original = readAll(input);
    std::filesystem::create_symlink(input.toStdString(), path(QStringLiteral("link.wav")).toStdString());
    std::filesystem::create_hard_link(input.toStdString(), path(QStringLiteral("hard.wav")).toStdString());
    ASSERT_TRUE(engine.OpenInput(input));
    engine.SetFormatIndex(0);
    for (const QString& output :
         {input, path(QStringLiteral("link.wav")), path(QStringLiteral("hard.wav")), path(QStringLiteral("./a.wav"))}) {
        driver.messages.clear();
        engine.SetOutputName(output);
        EXPECT_FALSE(engine.StartEncoding()) << output.toStdString();
        EXPECT_EQ(driver.messages, std::vector<int>{IdsOutputIsInput}) << output.toStdString();
    }
    EXPECT_EQ(readAll(input), original);
    EXPECT_EQ(engine.InputName(), input) << "the input stays selected";
    engine.SetOutputName(path(QStringLiteral("other.wav")));
    ASSERT_TRUE(engine.StartEncoding());
    ASSERT_TRUE(driver.WaitForEnd());
    EXPECT_EQ(readAll(input), original);
}

TEST_F(EncodeRunTest, NoRunWithoutAFormat)
{
    const QString input = path(QStringLiteral("96k.wav"));
    writeAll(input, riffFile("WAVE", {{"fmt ", pcmFmt(96000, 2, 16)}, {"data", QByteArray(4096, '\0')}}));
    ASSERT_TRUE(engine.OpenInput(input));
    engine.SetFormatIndex(0);
    engine.SetOutputName(path(QStringLiteral("out.wav")));
    EXPECT_FALSE(engine.StartEncoding());
    EXPECT_EQ(driver.messages, std::vector<int>{IdsNoFormats});
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.wav"))));
}

TEST_F(EncodeRunTest, AFormatNoDriverCanProduceEndsTheRunWithoutAFile)
{
    NoInstalledDrivers none;
    InstalledDriver fake(std::make_shared<FakeLayer3Driver>(1, 1, std::vector<FakeOffer>{{16000, 2}}));
    CLayer3Encoder other;
    EngineDriver run(other);
    ASSERT_TRUE(other.OpenInput(makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 1)));
    other.SetFormatIndex(0);
    other.SetOutputName(path(QStringLiteral("out.wav")));
    ASSERT_TRUE(other.StartEncoding());
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.messages, std::vector<int>{IdsConversionFailed});
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.wav"))));
}

TEST_F(EncodeRunTest, AFailedReadEndsTheRunWithCorrectSizes)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 1);
    ASSERT_TRUE(engine.OpenInput(input));
    // The remembered input becomes a folder: it opens, but reading it fails.
    ASSERT_TRUE(QFile::remove(input));
    ASSERT_TRUE(QDir().mkdir(input));
    engine.SetFormatIndex(0);
    engine.SetOutputName(path(QStringLiteral("out.wav")));
    ASSERT_TRUE(engine.StartEncoding());
    ASSERT_TRUE(driver.WaitForEnd());
    EXPECT_EQ(driver.messages, std::vector<int>{IdsInputNotRead});
    const QByteArray file = readAll(path(QStringLiteral("out.wav")));
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->dataSize, 0u);
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
}

TEST_F(EncodeRunTest, OneRunAtATimeAndTheEngineWaitsForItsWorker)
{
    const QString input = makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, 20, {QStringLiteral("pinknoise")});
    const QString output = path(QStringLiteral("long.out.wav"));
    {
        CLayer3Encoder leaving;
        ASSERT_TRUE(leaving.OpenInput(input));
        leaving.SetFormatIndex(0);
        leaving.SetOutputName(output);
        ASSERT_TRUE(leaving.StartEncoding());
        EXPECT_TRUE(leaving.IsEncoding());
        EXPECT_FALSE(leaving.StartEncoding()) << "a run is going";
    }
    // The engine has gone: its run was cancelled and its output closed with correct sizes.
    const QByteArray file = readAll(output);
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
}

} // namespace
