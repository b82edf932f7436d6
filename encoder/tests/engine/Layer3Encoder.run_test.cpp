#include "acm/Layer3Frame.h"
#include "acm/tests/FakeDrivers.h"
#include "engine/OutputWriter.h"
#include "engine/StringTable.h"
#include "testing/ReadGate.h"
#include "testing/WaveCheck.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class EncodeRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Matches the whole display text, thousands separator included, against the list built by the
    // last OpenInput. A text that is not offered fails the test here and gives -1, so the cause
    // shows before later checks fail because of it.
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
        // Opening comes first because the format list depends on the input; an index looked up
        // earlier could belong to another list.
        if (!engine.OpenInput(input))
            return false;
        engine.SetFormatIndex(indexOf(description));
        engine.SetWriteWave(wave);
        engine.SetOutputName(output);
        // A refused start must skip the wait, or WaitForEnd would sit until its timeout. True
        // means only that the run started and ended: a run whose output could not be opened also
        // gives true, so callers check driver.messages as well.
        return engine.StartEncoding() && driver.WaitForEnd();
    }

    // A minute of noise at 128 kbit/s, cancelled while the worker's reads wait at a quarter of the
    // input (they go on after the cancel); true once it ended without a message.
    bool encodeCancelled(const QString& output, bool wave)
    {
        const QString input = makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, 60,
                                       {QStringLiteral("pinknoise")});
        ReadGate gate({{input, QFileInfo(input).size() / 4}});
        QObject::connect(&gate, &ReadGate::held, [&] {
            engine.RequestCancel();
            gate.open();
        });
        gate.arm();
        return encode(input, output, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), wave) && driver.messages.empty();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Declaration order matters, as members are destroyed in reverse: the driver detaches from an
    // engine that still exists, the engine then finishes with its worker, and the directory goes
    // last, when no run can be using its files.
    QTemporaryDir dir;
    CLayer3Encoder engine;
    EngineDriver driver{engine};
};

// One row of the round trip test. The input is made by a function, so its tools run only when the
// row's turn comes and a failure falls under that row's trace.
struct Layer3Case {
    const char* what;
    std::function<QString(const QTemporaryDir&)> makeInput;
    QString format;
    bool wave;
    double minimumSnrDb;
};

// Asks for one entry and gets it as "key=value": the output option drops the section wrappers and
// trimmed() drops the line end, so a result can be compared as a whole, such as "codec_name=mp3".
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
    // The rows vary rate, channels, bit depth and kind of sound, and include a mixdown and a
    // change from 48 to 8 kHz. Noise has lower limits than tones, being harder to code. File names
    // differ because the rows share one directory.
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
        // The suffix is added to the full input name, giving "a.wav.out.wav", so the output can't
        // be the input, which the engine would refuse.
        const QString output = input + (c.wave ? QStringLiteral(".out.wav") : QStringLiteral(".out.mp3"));
        ASSERT_TRUE(encode(input, output, c.format, c.wave));
        EXPECT_TRUE(driver.messages.empty());

        const FormatRecord record = engine.Formats()[std::size_t(engine.GetFormatIndex())];
        const auto layer3 = *MpegLayer3Format::fromBytes(record.format);
        const int rate = int(layer3.wave.samplesPerSec);
        const int channels = layer3.wave.channels;
        // The reference is the input already converted to the output's rate and channel count;
        // without that a mixdown or a resampled row could not be compared sample by sample.
        const auto reference = referenceOf(input, rate, channels);
        ASSERT_TRUE(reference);
        // A Layer III frame holds 1152 samples per channel at 32 kHz and above, and 576 at the
        // lower rates.
        const std::size_t samplesPerFrame = rate >= 32000 ? 1152 : 576;
        for (const auto& decoded : {decodeWithFfmpeg(output), decodeWithMpg123(output)}) {
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->rate, rate);
            EXPECT_EQ(decoded->channels, channels);
            EXPECT_GE(decoded->frames(), reference->frames());
            // The stream may be longer than the sound by the codec's delay and the filling of a
            // last frame. With a delay of 1105, three seconds at 44,100 Hz, or 132300 frames, may
            // decode to at most 134557.
            EXPECT_LE(decoded->frames(), reference->frames() + layer3.codecDelay + samplesPerFrame);
            // The lag is searched from 0, which fits a decoder that removes the delay, up to twice
            // the stated delay.
            EXPECT_GE(signalToNoiseDb(*reference, *decoded, 2 * layer3.codecDelay), c.minimumSnrDb);
        }
        if (c.wave) {
            EXPECT_EQ(probe(output, QStringLiteral("format=format_name")), QStringLiteral("format_name=wav"));
            EXPECT_EQ(probe(output, QStringLiteral("stream=codec_name")), QStringLiteral("codec_name=mp3"));
        }
    }
}

// What Brisko makes of a Layer-3 file: the play time it shows and the wave file it decodes it to.
struct BriskoView {
    int duration = -1;
    WaveCheck wave;
};

BriskoView throughBrisko(const QString& file, const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    BriskoView view;
    const auto info = runTool(QStringLiteral(BRISKO_EXE), {QStringLiteral("--info"), QStringLiteral("--json"), file},
                              environment);
    EXPECT_EQ(info.exitCode, 0) << info.err.toStdString();
    view.duration = QJsonDocument::fromJson(info.out).object().value(QStringLiteral("duration")).toInt(-1);
    const auto convert = runTool(
        QStringLiteral(BRISKO_EXE),
        {QStringLiteral("--convert"), QStringLiteral("--overwrite"), QStringLiteral("--output-folder"), folder, file},
        environment);
    EXPECT_EQ(convert.exitCode, 0) << convert.err.toStdString();
    view.wave = WaveCheck::Of(folder + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".WAV"));
    return view;
}

TEST_F(EncodeRunTest, RawStreamsDecodeInBriskoToExactlyTheInputsLength)
{
    struct Case {
        const char* what;
        int rate;
        int channels;
        double seconds;
        int (CLayer3Encoder::*preset)() const;
    };
    const Case cases[] = {
        // Its bytes (with the Info frame, the codec's delay and padding) would make 3 seconds.
        {"44.1 kHz stereo", 44100, 2, 2.98, &CLayer3Encoder::IsdnFormat},
        {"32 kHz mono", 32000, 1, 1.93, &CLayer3Encoder::IsdnFormat},
        {"22.05 kHz mono", 22050, 1, 2.29, &CLayer3Encoder::IsdnFormat},
        {"44.1 kHz stereo resampled to 8 kHz", 44100, 2, 3.07, &CLayer3Encoder::ModemFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("in%1x%2").arg(c.rate).arg(c.channels);
        const QString input = makeWave(dir, name + QStringLiteral(".wav"), c.rate, c.channels, 16, c.seconds);
        ASSERT_TRUE(engine.OpenInput(input));
        engine.SetFormatIndex((engine.*c.preset)());
        engine.SetWriteWave(false);
        engine.SetOutputName(path(name + QStringLiteral(".mp3")));
        ASSERT_TRUE(engine.StartEncoding() && driver.WaitForEnd());
        ASSERT_TRUE(driver.messages.empty());

        const auto outputRate = qint64(engine.Formats()[std::size_t(engine.GetFormatIndex())].SampleRate());
        const qint64 inputFrames = engine.DataLength() / (2 * c.channels);
        const BriskoView brisko = throughBrisko(path(name + QStringLiteral(".mp3")), path(name));
        ASSERT_EQ(brisko.wave.sampleRate, outputRate);
        const double expected = double(inputFrames) * double(outputRate) / c.rate;
        EXPECT_LE(std::abs(double(brisko.wave.frames()) - expected), outputRate == c.rate ? 0.0 : 1.0)
            << brisko.wave.frames() << " frames decoded for " << expected;
        EXPECT_EQ(brisko.duration, int(c.seconds)) << "whole seconds played";
    }
}

TEST_F(EncodeRunTest, RawStreamIsLamesWithItsInfoFrameAndTheSameCounts)
{
    const QString input = makeSpeech(dir, QStringLiteral("speech.wav"), 44100, 2, 16);
    ASSERT_TRUE(encode(input, path(QStringLiteral("out.mp3")), QStringLiteral("112 kBit/s, 44,100 Hz, Stereo"), false));
    ASSERT_EQ(engine.GetFormatIndex(), engine.IsdnFormat());
    const QByteArray ours = readAll(path(QStringLiteral("out.mp3")));
    const QString lamePath = path(QStringLiteral("lame.mp3"));
    ASSERT_EQ(runTool(QStringLiteral("lame"),
                      {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("112"), QStringLiteral("-m"),
                       QStringLiteral("j"), QStringLiteral("-h"), input, lamePath})
                  .exitCode,
              0);
    const QByteArray lames = readAll(lamePath);
    // Both lead with a frame of the stream's kind (365 bytes at 112 kbit/s) and then the same frames.
    constexpr qsizetype InfoFrame = 365;
    ASSERT_GT(ours.size(), InfoFrame);
    EXPECT_EQ(ours.mid(InfoFrame), lames.mid(InfoFrame)) << "the audio frames are lame's, byte for byte";
    EXPECT_EQ(ours.left(3), lames.left(3));
    EXPECT_EQ(ours[3] & 0xCC, lames[3] & 0xCC) << "channel mode, copyright and original bits";
    const auto field = [](const QByteArray& file, qsizetype at, qsizetype size) { return file.mid(36 + at, size); };
    EXPECT_EQ(field(ours, 0, 4), QByteArray("Info"));
    EXPECT_EQ(field(ours, 8, 4), field(lames, 8, 4)) << "frames";
    EXPECT_EQ(field(ours, 12, 4), field(lames, 12, 4)) << "bytes";
    EXPECT_EQ(field(ours, 120, 4), QByteArray("LAME"));
    EXPECT_EQ(field(ours, 120 + 21, 3), field(lames, 120 + 21, 3)) << "encoder delay and padding";
    EXPECT_EQ(field(ours, 120 + 28, 6), field(lames, 120 + 28, 6)) << "music length and CRC";
    // The frame's own CRC, over its first 190 bytes as lame computes it.
    unsigned crc = 0;
    for (const char byte : ours.left(190)) {
        crc ^= std::uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    EXPECT_EQ(qFromBigEndian<quint16>(field(ours, 120 + 34, 2).constData()), crc);
}

TEST_F(EncodeRunTest, TheInputsTagsGoIntoBothFormsAsPlayersReadThem)
{
    const QByteArray samples = WalkRiff(readAll(makeWave(dir, QStringLiteral("s.wav"), 44100, 2, 16, 1.5))).back().data;
    const QByteArray info = riffFile("INFO", {{"INAM", "Zwölf Bäume"},
                                              {"IART", "Zw\xF6lf"},
                                              {"IPRD", "Album"},
                                              {"ICRD", "2024"},
                                              {"ICMT", "Kommentar"},
                                              {"ITRK", "3"},
                                              {"IGNR", "Rock"}})
                                .mid(8);
    const QString input = path(QStringLiteral("tagged.wav"));
    writeAll(input, riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 16)}, {"LIST", info}, {"data", samples}}));
    const QString format = QStringLiteral("112 kBit/s, 44,100 Hz, Stereo");
    const QString raw = path(QStringLiteral("tagged.mp3"));
    const QString wave = path(QStringLiteral("tagged.out.wav"));
    ASSERT_TRUE(encode(input, raw, format, false));
    ASSERT_TRUE(encode(input, wave, format, true));
    EXPECT_TRUE(driver.messages.empty());

    for (const QString& output : {raw, wave}) {
        SCOPED_TRACE(output.toStdString());
        const auto tags = QJsonDocument::fromJson(
                              runTool(QStringLiteral("ffprobe"),
                                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                       QStringLiteral("format_tags"), QStringLiteral("-of"), QStringLiteral("json"),
                                       output})
                                  .out)
                              .object()
                              .value(QStringLiteral("format"))
                              .toObject()
                              .value(QStringLiteral("tags"))
                              .toObject();
        EXPECT_EQ(tags.value(QStringLiteral("title")).toString(), QStringLiteral("Zwölf Bäume"));
        EXPECT_EQ(tags.value(QStringLiteral("artist")).toString(), QStringLiteral("Zwölf")) << "read as Latin-1";
        EXPECT_EQ(tags.value(QStringLiteral("album")).toString(), QStringLiteral("Album"));
        EXPECT_EQ(tags.value(QStringLiteral("date")).toString(), QStringLiteral("2024"));
        EXPECT_EQ(tags.value(QStringLiteral("comment")).toString(), QStringLiteral("Kommentar"));
        EXPECT_EQ(tags.value(QStringLiteral("track")).toString(), QStringLiteral("3"));
        EXPECT_EQ(tags.value(QStringLiteral("genre")).toString(), QStringLiteral("Rock"));
    }
    // The raw form: an ID3v2.4 tag, then the Info frame; gapless all the same, in Brisko too.
    const QByteArray rawBytes = readAll(raw);
    EXPECT_EQ(rawBytes.left(4), QByteArray("ID3\x04"));
    const BriskoView brisko = throughBrisko(raw, path(QStringLiteral("brisko")));
    EXPECT_EQ(brisko.wave.frames(), qint64(samples.size() / 4));
    EXPECT_EQ(brisko.duration, 1);
    // The RIFF form: the list follows the data chunk, whose stream is the raw form's.
    const auto riff = parseRiffOutput(readAll(wave));
    ASSERT_TRUE(riff);
    EXPECT_TRUE(rawBytes.endsWith(riff->data));
    EXPECT_EQ(riff->tail.mid(riff->dataSize % 2, 4), QByteArray("LIST"));
    EXPECT_EQ(WaveCheck::Of(wave).info.value("ICMT"), QByteArray("Kommentar"));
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
    EXPECT_EQ(riff->factValue, engine.DataLength() / 4) << "the input's sample frames";
    // The raw form leads the same stream with its Info frame, a frame of the stream's kind.
    const qsizetype infoFrame = 365;
    EXPECT_EQ(raw.mid(4 + 32, 4), QByteArray("Info"));
    EXPECT_EQ(riff->dataSize, std::uint32_t(raw.size() - infoFrame));
    EXPECT_EQ(riff->data, raw.mid(infoFrame)) << "the same stream as the raw form";
    EXPECT_EQ(raw.left(3), riff->data.left(3));
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_EQ(riff->tail, riff->dataSize % 2 ? QByteArray(1, '\0') : QByteArray());
    EXPECT_TRUE(driver.messages.empty());
}

// The parity of the stream can't be asked for, so up to 20 input lengths from 0.5 to 1.07 seconds
// are tried. At this rate a frame takes 417 or 418 bytes, so the total changes between odd and
// even as frames are added. The first odd stream is checked and ends the test.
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
        // The header takes 72 bytes. A stream of 8359 bytes gives a file of 8432 and a RIFF size
        // of 8424, while the data size stays 8359 without the pad.
        EXPECT_EQ(file.size(), 72 + qsizetype(riff->dataSize) + 1);
        EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
        ASSERT_TRUE(decodeWithFfmpeg(output));
        return;
    }
    // Without this the test would pass having checked nothing.
    FAIL() << "no input length gave an odd stream";
}

TEST_F(EncodeRunTest, EmptyDataGivesAnEmptyStream)
{
    const QString input = path(QStringLiteral("empty.wav"));
    writeAll(input, riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 16)}, {"data", {}}}));
    ASSERT_TRUE(
        encode(input, path(QStringLiteral("empty.out.wav")), QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), true));
    const QByteArray file = readAll(path(QStringLiteral("empty.out.wav")));
    // Only the header is left: 72 bytes, hence the RIFF size of 64 below.
    EXPECT_EQ(file.size(), 72);
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->dataSize, 0u);
    EXPECT_EQ(riff->factValue, 0u);
    EXPECT_EQ(riff->riffSize, 64u);

    ASSERT_TRUE(
        encode(input, path(QStringLiteral("empty.mp3")), QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"), false));
    // The size alone would prove nothing, since QFileInfo reports 0 for a file that does not exist
    // too.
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
    EXPECT_EQ(riff->factValue, 44100u) << "the sample frames there were, not those claimed";
    const auto decoded = decodeWithFfmpeg(output);
    ASSERT_TRUE(decoded);
    EXPECT_GE(decoded->frames(), 44100u);
    EXPECT_LE(decoded->frames(), 44100u + 1105 + 1152);
}

TEST_F(EncodeRunTest, CancelLeavesAValidShorterFile)
{
    const QString output = path(QStringLiteral("long.out.wav"));
    ASSERT_TRUE(encodeCancelled(output, true));
    const QByteArray file = readAll(output);
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_GT(riff->dataSize, 0u);
    EXPECT_LT(riff->dataSize, 60u * 16000 / 2) << "well short of the whole";
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_EQ(qsizetype(riff->dataSize) + 72 + qsizetype(riff->dataSize % 2), file.size());
    const auto decoded = decodeWithFfmpeg(output);
    ASSERT_TRUE(decoded);
    // The frames the stream holds: all it decodes to but the codec's delay (576 samples).
    EXPECT_EQ(riff->factValue + 576, decoded->frames());
    EXPECT_GT(decoded->frames(), 0u);
    EXPECT_LT(decoded->frames(), 30u * 44100);
}

TEST_F(EncodeRunTest, ACancelledRawStreamsInfoFrameCountsTheFramesWritten)
{
    const QString output = path(QStringLiteral("long.mp3"));
    ASSERT_TRUE(encodeCancelled(output, false));
    const QByteArray file = readAll(output);
    ASSERT_EQ(file.mid(36, 4), QByteArray("Info"));
    // Walk the frames behind the Info frame (418 bytes at most at 128 kbit/s).
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
    const auto info = ReadLayer3FrameHeader(bytes, std::size_t(file.size()));
    ASSERT_TRUE(info);
    std::size_t at = info->length;
    std::uint32_t frames = 0;
    while (const auto frame = ReadLayer3FrameHeader(bytes + at, std::size_t(file.size()) - at)) {
        at += frame->length;
        ++frames;
    }
    EXPECT_EQ(at, std::size_t(file.size())) << "whole frames to the end";
    EXPECT_GT(frames, 0u);
    EXPECT_LT(frames, 60u * 44100 / 1152 / 2) << "well short of the whole";
    EXPECT_EQ(qFromBigEndian<std::uint32_t>(file.constData() + 36 + 8), frames);
    EXPECT_EQ(qFromBigEndian<std::uint32_t>(file.constData() + 36 + 12), std::uint32_t(file.size()));
    EXPECT_EQ(std::uint8_t(file[36 + 120 + 22]) & 0x0F, 0) << "no padding";
    EXPECT_EQ(std::uint8_t(file[36 + 120 + 23]), 0);
    const auto decoded = decodeWithMpg123(output);
    ASSERT_TRUE(decoded);
    EXPECT_GT(decoded->frames(), std::size_t(frames - 2) * 1152);
    EXPECT_LE(decoded->frames(), std::size_t(frames) * 1152 - 576);
}

// A cancel asked for while nothing runs must not linger and stop the next run: all 88200 frames
// have to come out.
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
    // One MiB of old content against a new file of some 4000 bytes of stream for one second at 32
    // kBit/s. Any old bytes left behind would break both size checks below.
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
        OutputWriter other(OutputForm::Raw, TagTexts{});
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

// Comparing names is not enough: the symbolic link, the hard link and the "./" path are spelled
// differently but lead to the same file, and creating the output there would destroy the sound
// before it is read.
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
    // The refusals kept the input and the format, so a new output name is enough to start without
    // opening again.
    ASSERT_TRUE(engine.StartEncoding());
    ASSERT_TRUE(driver.WaitForEnd());
    EXPECT_EQ(readAll(input), original);
}

// A 96 kHz input opens but has an empty format list, so index 0 selects nothing. The start is
// refused before the output is created.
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
    // The driver set changes before the engine opens its input, since the format list is built at
    // that point. These objects are declared first so that they outlive the engine that uses them.
    NoInstalledDrivers none;
    InstalledDriver fake(std::make_shared<FakeLayer3Driver>(1, 1, std::vector<FakeOffer>{{16000, 2}}));
    CLayer3Encoder other;
    EngineDriver run(other);
    ASSERT_TRUE(other.OpenInput(makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 1)));
    other.SetFormatIndex(0);
    other.SetOutputName(path(QStringLiteral("out.wav")));
    ASSERT_TRUE(other.StartEncoding());
    ASSERT_TRUE(run.WaitForEnd());
    // The format could be listed and chosen, so the failure comes up only inside the run, and it
    // must not leave an empty output behind.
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
    // The output form is not set here: the checks below rely on a new engine writing the RIFF
    // form.
    engine.SetOutputName(path(QStringLiteral("out.wav")));
    // The start still succeeds, as the failure only shows when the worker reads. The output has
    // its header by then, and its sizes must be right for zero bytes of stream.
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
        // No driver is attached, so the run also has to manage without a sink, a progress bar or a
        // notification target.
        CLayer3Encoder leaving;
        ASSERT_TRUE(leaving.OpenInput(input));
        leaving.SetFormatIndex(0);
        leaving.SetOutputName(output);
        ASSERT_TRUE(leaving.StartEncoding());
        EXPECT_TRUE(leaving.IsEncoding());
        // Twenty seconds of noise keep the first run busy long enough for this second start to
        // meet it.
        EXPECT_FALSE(leaving.StartEncoding()) << "a run is going";
    }
    // The engine has gone: its run was cancelled and its output closed with correct sizes.
    const QByteArray file = readAll(output);
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
}

} // namespace
