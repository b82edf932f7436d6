// The compression preview on its own, on the test's thread: a real wave file through our codec,
// played into a sink that records what it is given.
#include "engine/CompressionPreview.h"

#include "acm/tests/ConversionLoop.h"
#include "acm/tests/FakeDrivers.h"
#include "engine/FormatCatalogue.h"
#include "engine/StringTable.h"
#include "engine/WaveInput.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace {

class RecordingSink : public PreviewSink {
public:
    bool Open(const FormatRecord& format) override
    {
        events.push_back("open");
        opened = format;
        return opens;
    }
    void Play(std::span<const std::uint8_t> bytes) override
    {
        events.push_back("play");
        played.assign(bytes.begin(), bytes.end());
        if (onPlay)
            onPlay();
    }
    void Stop() override { events.push_back("stop"); }

    bool opens = true;
    std::function<void()> onPlay;
    std::vector<std::string> events;
    FormatRecord opened;
    std::vector<std::uint8_t> played;
};

class RecordingPreviewReporter : public PreviewReporter {
public:
    void SetRange(int maximum) override { ranges.push_back(maximum); }
    void SetPosition(int position) override
    {
        ++positions;
        if (onPosition)
            onPosition(position);
    }
    void Failed(int messageId) override { failures.push_back(messageId); }
    void Playing() override { ++playing; }

    std::vector<int> ranges;
    int positions = 0;
    std::vector<int> failures;
    int playing = 0;
    std::function<void(int)> onPosition;
};

class CompressionPreviewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // `seconds` of a tone at 44.1 kHz stereo, to be previewed in the format of that description;
    // its "data" chunk in `data`.
    PreviewJob jobFor(double seconds, const QString& description = QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"))
    {
        const QString input = makeWave(dir, QStringLiteral("tone.wav"), 44100, 2, 16, seconds);
        WaveInput wave;
        EXPECT_EQ(wave.Open(input, false), 0);
        data = readAll(input).mid(qsizetype(wave.DataOffset()), qsizetype(wave.DataLength()));
        EXPECT_EQ(wave.Reopen(), 0);
        FormatCatalogue catalogue;
        catalogue.BuildFormatList(wave.Format());
        FormatRecord format;
        for (int i = 0; i < catalogue.FormatCount(); ++i)
            if (catalogue.FormatName(i) == description)
                format = catalogue.Formats()[std::size_t(i)];
        EXPECT_NE(format.ByteRate(), 0u) << "not offered: " << description.toStdString();
        return PreviewJob{wave.Format(), wave.DataLength(), wave.TakeFile(), format};
    }
    void run(PreviewJob job) { CompressionPreview(std::move(job), sink, reporter, cancel).Run(); }

    // The whole of `data` through a stream as the preview drives it.
    std::vector<std::uint8_t> encodedWhole(const PreviewJob& job) const
    {
        return convertAll(job.inputFormat.toBytes(), job.format.format,
                          {reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())});
    }

    QTemporaryDir dir;
    QByteArray data;
    RecordingSink sink;
    RecordingPreviewReporter reporter;
    AutoResetEvent cancel;
};

TEST_F(CompressionPreviewTest, AShortInputIsPlayedWhole)
{
    PreviewJob job = jobFor(1.0);
    const auto whole = encodedWhole(job);
    const FormatRecord format = job.format;
    // The sink's stop comes at once: the cancel of a user who has heard enough.
    sink.onPlay = [&] { cancel.Set(); };
    run(std::move(job));
    EXPECT_EQ(reporter.ranges, std::vector<int>{176400 / 2048});
    EXPECT_TRUE(reporter.failures.empty());
    EXPECT_EQ(reporter.playing, 1);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"open", "play", "stop"}));
    EXPECT_EQ(sink.opened.format, format.format);
    EXPECT_EQ(sink.played, whole);
}

TEST_F(CompressionPreviewTest, TheSliceEndsAtTheFirstBudgetToRunOut)
{
    // Formats whose stream is a copy of the input (176,400 bytes a second) whatever they say of
    // their rate: the slice is the data's first bytes, up to five seconds of the smaller rate.
    constexpr std::size_t InputBudget = 176400 * 5;
    struct Case {
        const char* what;
        std::uint32_t byteRate;
        std::size_t atLeast, below;
    };
    const Case cases[] = {
        {"the output's five seconds, exactly", 1000, 5000, 5001},
        {"the input's five seconds, to the block read", 1000000, InputBudget, InputBudget + 2048},
    };
    for (const Case& c : cases) {
        NoInstalledDrivers none;
        auto copying = std::make_shared<FakeLayer3Driver>(1, 1, std::vector<FakeOffer>{{c.byteRate, 2, "copy"}});
        copying->encodes = true;
        InstalledDriver installed(copying);
        sink = {};
        reporter = {};
        sink.onPlay = [&] { cancel.Set(); };
        run(jobFor(12.0, QStringLiteral("copy")));
        EXPECT_EQ(reporter.ranges, std::vector<int>{int(InputBudget / 2048)}) << c.what;
        EXPECT_GE(sink.played.size(), c.atLeast) << c.what;
        EXPECT_LT(sink.played.size(), c.below) << c.what;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sink.played.data()), qsizetype(sink.played.size())),
                  data.left(qsizetype(sink.played.size())))
            << c.what;
    }
}

TEST_F(CompressionPreviewTest, NothingIsPlayed)
{
    struct Case {
        const char* what;
        std::function<void(PreviewJob&)> arrange;
        std::vector<std::string> sinkEvents;
        std::vector<int> failures;
    };
    const Case cases[] = {
        {"a sink that won't open", [&](PreviewJob&) { sink.opens = false; }, {"open"}, {}},
        {"a cancel while the slice is made", [&](PreviewJob&) { reporter.onPosition = [&](int) { cancel.Set(); }; },
         {}, {}},
        {"an input that can't be read",
         [&](PreviewJob& job) {
             // Its file becomes a folder: it opens, but reading it fails.
             const QString input = dir.filePath(QStringLiteral("tone.wav"));
             EXPECT_TRUE(QFile::remove(input));
             EXPECT_TRUE(QDir().mkdir(input));
             EXPECT_TRUE(job.input.OpenForReading(input));
         },
         {},
         {IdsInputNotRead}},
    };
    for (const Case& c : cases) {
        sink = {};
        reporter = {};
        PreviewJob job = jobFor(12.0);
        c.arrange(job);
        run(std::move(job));
        EXPECT_EQ(sink.events, c.sinkEvents) << c.what;
        EXPECT_EQ(reporter.failures, c.failures) << c.what;
        EXPECT_EQ(reporter.playing, 0) << c.what;
        QDir(dir.filePath(QStringLiteral("tone.wav"))).removeRecursively();
    }
}

} // namespace
