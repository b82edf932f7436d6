// The PCM wave writer: its form chosen from the expected length, read by other programs in full,
// and no file put in place that outgrew its form or doesn't hold what was written.
#include "riff/WaveWriter.h"

#include "files/ReplacingFile.h"
#include "testing/FileBytes.h"
#include "testing/LoweredSizeLimit.h"
#include "testing/WaveCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

constexpr long Rate = 8000;
constexpr std::size_t Second = Rate * 4; // bytes of a second of 16-bit stereo

std::string samplesOf(std::size_t bytes)
{
    std::string samples(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        samples[i] = char(i * 7 % 251);
    return samples;
}


// The duration in seconds that a program prints for the file.
double durationBy(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return -1;
    return process.readAllStandardOutput().trimmed().toDouble();
}

class WaveWriterTest : public ::testing::Test {
protected:
    // Starts the writer of 16-bit stereo on `name`, which holds "the old file" until then.
    void start(const QString& name)
    {
        path = dir.filePath(name);
        writeAll(path, "the old file");
        std::string error;
        ASSERT_TRUE(writer.open(path.toStdString(), error)) << error;
        writer.setFormat(Rate, 2);
    }
    void expectOldFileKept() const
    {
        EXPECT_EQ(readAll(path), "the old file");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()})
            << "a temporary file is left";
    }

    QTemporaryDir dir;
    QString path;
    riff::WaveWriter writer;
};

// With a plain file's sizes held to 1,000,000 bytes: a file expected to stay well below keeps the
// 44-byte header; one that may come near gets the "RF64" form. Either way sox and ffprobe read it
// in full.
TEST_F(WaveWriterTest, TheFormFollowsTheExpectedLengthAndOtherProgramsReadEitherInFull)
{
    const LoweredSizeLimit limit(1'000'000);
    const std::string samples = samplesOf(3 * Second);
    for (const std::uint64_t expected : {std::uint64_t(3 * Second), std::uint64_t(950'000)}) {
        const bool large = expected > 900'000;
        SCOPED_TRACE(large ? "RF64" : "RIFF");
        start(large ? "large.wav" : "small.wav");
        writer.expectDataBytes(expected);
        writer.setTrailer("LIST" + std::string("\x04\0\0\0INFO", 8));
        ASSERT_TRUE(writer.write(samples.data(), samples.size()));
        ASSERT_TRUE(writer.close()) << writer.failure();
        EXPECT_EQ(writer.held().frames, 3u * Rate);
        EXPECT_EQ(writer.held().blockAlign, 4u);
        EXPECT_EQ(writer.held().sampleRate, unsigned(Rate));

        const WaveCheck check = WaveCheck::Of(path);
        EXPECT_EQ(check.rf64, large);
        EXPECT_EQ(check.dataOffset, large ? 80 : 44);
        EXPECT_TRUE(check.sizesAgree());
        EXPECT_EQ(readAll(path).mid(check.dataOffset, qsizetype(samples.size())).toStdString(), samples);
        EXPECT_DOUBLE_EQ(durationBy("soxi", {"-D", path}), 3.0);
        EXPECT_DOUBLE_EQ(durationBy("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                                                "default=noprint_wrappers=1:nokey=1", path}),
                         3.0);
    }
}

TEST_F(WaveWriterTest, AFileThatOutgrowsItsFormFailsAndTheOldFileStays)
{
    const LoweredSizeLimit limit(200'000);
    start("song.wav");
    writer.expectDataBytes(Second); // short of the truth
    const std::string samples = samplesOf(Second);
    bool written = true;
    for (int i = 0; i < 8 && written; ++i)
        written = writer.write(samples.data(), samples.size());
    EXPECT_FALSE(written) << "grew past its sizes";
    EXPECT_FALSE(writer.close());
    EXPECT_EQ(writer.failure(), "cannot write \"" + path.toStdString() + "\": File too large");
    expectOldFileKept();
}

// What the writer reads back before putting the file in place is what it holds on disk.
TEST_F(WaveWriterTest, AFileThatDoesNotHoldWhatWasWrittenReplacesNothing)
{
    struct Case {
        const char* what;
        std::function<void(int fd)> spoil;
        const char* found;
    };
    const Case cases[] = {
        {"cut short", [](int fd) { EXPECT_EQ(::ftruncate(fd, 44 + 1000), 0); },
         "does not hold the sizes of its contents"},
        {"its form overwritten", [](int fd) { EXPECT_EQ(::pwrite(fd, "JUNK", 4, 0), 4); },
         "is not a complete wave file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("song.wav");
        const std::string samples = samplesOf(Second);
        ASSERT_TRUE(writer.write(samples.data(), samples.size()) && writer.updateHeader());
        const int fd = ::open(ReplacingFile::TemporaryPath(path.toStdString()).c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        c.spoil(fd);
        ::close(fd);
        EXPECT_FALSE(writer.close());
        EXPECT_EQ(writer.failure(), "\"" + path.toStdString() + "\" " + c.found);
        expectOldFileKept();
    }
}

} // namespace
