// The encoding run on its own, on the test's thread: a real wave file through our codec into a
// temporary file, with a reporter that records what it is told.
#include "engine/EncodeRun.h"

#include "engine/FormatCatalogue.h"
#include "engine/StringTable.h"
#include "engine/WaveInput.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

namespace {

class RecordingReporter : public ProgressReporter {
public:
    void SetRange(int maximum) override { ranges.push_back(maximum); }
    void SetPosition(int position) override
    {
        positions.push_back(position);
        if (onPosition)
            onPosition(position);
    }
    void Failed(int messageId) override { failures.push_back(messageId); }
    void clear()
    {
        ranges.clear();
        positions.clear();
        failures.clear();
    }

    std::vector<int> ranges;
    std::vector<int> positions;
    std::vector<int> failures;
    std::function<void(int)> onPosition;
};

class EncodeRunAlone : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A job for the wave file at `input`, read from its data on, into 128 kbit/s stereo at `output`.
    EncodeJob jobFor(const QString& input, const QString& output)
    {
        WaveInput wave;
        EXPECT_EQ(wave.Open(input, false), 0);
        EXPECT_EQ(wave.Reopen(), 0);
        FormatCatalogue catalogue;
        catalogue.BuildFormatList(wave.Format());
        FormatRecord format;
        for (int i = 0; i < catalogue.FormatCount(); ++i)
            if (catalogue.FormatName(i) == QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"))
                format = catalogue.Formats()[std::size_t(i)];
        EXPECT_EQ(format.ByteRate(), 16000u);
        return EncodeJob{format,           output,      OutputForm::RiffWave, wave.DataLength(), false, wave.Format(),
                         wave.TakeFile(), wave.Tags()};
    }
    void run(EncodeJob job) { EncodeRun(std::move(job), reporter, cancel).Run(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Positions 1, 2, ... `last`, then the 0 of the end.
    static std::vector<int> countedTo(int last)
    {
        std::vector<int> positions;
        for (int i = 1; i <= last; ++i)
            positions.push_back(i);
        positions.push_back(0);
        return positions;
    }

    QTemporaryDir dir;
    RecordingReporter reporter;
    AutoResetEvent cancel;
};

TEST_F(EncodeRunAlone, ReportsItsRangeEveryBlockAndTheEndAndLeavesTheFileInPlace)
{
    const QString input = makeWave(dir, QStringLiteral("tone.wav"), 44100, 2, 16, 1.0);
    run(jobFor(input, path(QStringLiteral("out.wav"))));
    EXPECT_EQ(reporter.ranges, std::vector<int>{176400 / 2048});
    EXPECT_TRUE(reporter.failures.empty());
    ASSERT_GE(reporter.positions.size(), 2u);
    EXPECT_EQ(reporter.positions, countedTo(int(reporter.positions.size()) - 1)) << "every block, unthrottled";
    EXPECT_GE(reporter.positions.size() - 1, std::size_t(176400 / 2048));
    const auto riff = parseRiffOutput(readAll(path(QStringLiteral("out.wav"))));
    ASSERT_TRUE(riff);
    EXPECT_GT(riff->dataSize, 15000u);
    EXPECT_EQ(riff->factValue, 44100u);
}

TEST_F(EncodeRunAlone, ACancelEndsItAfterTheBlockUnderWayWithAValidShorterFile)
{
    const QString input = makeWave(dir, QStringLiteral("tone.wav"), 44100, 2, 16, 1.0);
    run(jobFor(input, path(QStringLiteral("whole.wav"))));
    const auto whole = parseRiffOutput(readAll(path(QStringLiteral("whole.wav"))));
    ASSERT_TRUE(whole);

    reporter.clear();
    reporter.onPosition = [&](int position) {
        if (position == 20)
            cancel.Set();
    };
    run(jobFor(input, path(QStringLiteral("cut.wav"))));
    EXPECT_EQ(reporter.positions, countedTo(20));
    EXPECT_TRUE(reporter.failures.empty()) << "a cancel is no failure";
    const QByteArray file = readAll(path(QStringLiteral("cut.wav")));
    const auto cut = parseRiffOutput(file);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_LT(cut->dataSize, whole->dataSize / 2);
    EXPECT_LT(cut->factValue, whole->factValue / 2);
}

TEST_F(EncodeRunAlone, AStreamIsReadToItsEndWhateverItsSizeSaysAndHasNoRange)
{
    const QByteArray data = readAll(makeWave(dir, QStringLiteral("tone.wav"), 44100, 2, 16, 1.0)).mid(44);
    ASSERT_EQ(data.size(), 176400);
    const QString input = path(QStringLiteral("plain.wav"));
    writeAll(input, riffFile("WAVE", {Chunk("fmt ", pcmFmt(44100, 2, 16)), Chunk("data", data)}));
    run(jobFor(input, path(QStringLiteral("file.wav"))));

    reporter.clear();
    EncodeJob stream = jobFor(input, path(QStringLiteral("stream.wav")));
    stream.dataLength = 0;
    stream.toEnd = true;
    run(std::move(stream));
    EXPECT_EQ(reporter.ranges, std::vector<int>{0});
    EXPECT_TRUE(reporter.failures.empty());
    EXPECT_EQ(readAll(path(QStringLiteral("stream.wav"))), readAll(path(QStringLiteral("file.wav"))));
}

TEST_F(EncodeRunAlone, AFailureIsToldOnceAtTheEnd)
{
    const QString input = makeWave(dir, QStringLiteral("tone.wav"), 44100, 2, 16, 1.0);
    const QString folder = makeWave(dir, QStringLiteral("folder.wav"), 44100, 2, 16, 1.0);
    struct Case {
        const char* what;
        std::function<EncodeJob()> job;
        int message;
    };
    const Case cases[] = {
        {"an output in a missing folder",
         [&] { return jobFor(input, path(QStringLiteral("missing/out.wav"))); }, IdsOutputNotOpened},
        {"an input that can't be read",
         [&] {
             EncodeJob job = jobFor(folder, path(QStringLiteral("unread.wav")));
             // Its file becomes a folder: it opens, but reading it fails.
             EXPECT_TRUE(QFile::remove(folder));
             EXPECT_TRUE(QDir().mkdir(folder));
             EXPECT_TRUE(job.input.OpenForReading(folder));
             return job;
         },
         IdsInputNotRead},
    };
    for (const Case& c : cases) {
        reporter.clear();
        run(c.job());
        EXPECT_EQ(reporter.failures, std::vector<int>{c.message}) << c.what;
        ASSERT_FALSE(reporter.positions.empty()) << c.what;
        EXPECT_EQ(reporter.positions.back(), 0) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing/out.wav"))));
    const auto unread = parseRiffOutput(readAll(path(QStringLiteral("unread.wav"))));
    ASSERT_TRUE(unread) << "the header and sizes are written";
    EXPECT_EQ(unread->dataSize, 0u);
}

} // namespace
