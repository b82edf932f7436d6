// Writing chunks into an output file: sizes fixed on leaving, never wrapped, past 32 bits in RF64.
#include "riff/ChunkWriter.h"

#include "files/ReplacingFile.h"
#include "riff/Source.h"
#include "riff/WaveFacts.h"
#include "riff/tests/RiffBytes.h"
#include "testing/LoweredSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

using namespace riffbytes;

namespace {

std::string readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class ChunkWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(file.Open(path.toStdString()), ReplacingFile::Opened::Yes); }

    QTemporaryDir dir;
    const QString path = dir.filePath("out.wav");
    ReplacingFile file;
    riff::ChunkWriter writer{file};
};

TEST_F(ChunkWriterTest, LeavingAChunkPadsItAndFixesItsSize)
{
    riff::Chunk form, fmt, data;
    ASSERT_TRUE(writer.createForm(form, riff::fourCC("WAVE")));
    ASSERT_TRUE(writer.createChunk(fmt, riff::fourCC("fmt ")) && writer.write(pcmFormat(1, 8000).data(), 16)
                && writer.ascend(fmt));
    ASSERT_TRUE(writer.createChunk(data, riff::fourCC("data")) && writer.write("ab", 2));
    ASSERT_TRUE(writer.writeSizeSoFar(data) && writer.writeSizeSoFar(form));
    riff::WrittenFileSource source(file);
    EXPECT_TRUE(riff::readWaveFacts(source).sizesAgree()) << "the sizes so far";
    ASSERT_TRUE(writer.write("c", 1) && writer.ascend(data) && writer.ascend(form));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(readAll(path), riffWave(chunk("fmt ", pcmFormat(1, 8000)) + chunk("data", "abc")));
}

// With a plain file's limit lowered to 100 bytes: the file may hold 108.
TEST_F(ChunkWriterTest, APlainFormRefusesToGrowPastWhatItsSizesCanTell)
{
    const LoweredSizeLimit limit(100);
    riff::Chunk form, data;
    ASSERT_TRUE(writer.createForm(form, riff::fourCC("WAVE")) && writer.createChunk(data, riff::fourCC("data")));
    const std::string bytes(200, 'x');
    EXPECT_TRUE(writer.write(bytes.data(), 108 - 20));
    EXPECT_EQ(writer.error(), 0);
    EXPECT_FALSE(writer.write(bytes.data(), 1)) << "a size wrapped";
    EXPECT_EQ(writer.error(), EFBIG);
    EXPECT_EQ(file.Size(), 108u) << "a refused write went to the file";
    EXPECT_FALSE(writer.space(1) != nullptr && writer.append(1));
    EXPECT_FALSE(writer.ascend(data)) << "refused from then on";
}

TEST_F(ChunkWriterTest, AnRf64FormKeepsItsSizesInItsDs64Chunk)
{
    const LoweredSizeLimit limit(100);
    riff::Chunk form, fmt, data;
    ASSERT_TRUE(writer.createForm(form, riff::fourCC("WAVE"), riff::Form::Rf64));
    ASSERT_TRUE(writer.createChunk(fmt, riff::fourCC("fmt ")) && writer.write(pcmFormat(2, 8000).data(), 16)
                && writer.ascend(fmt));
    const std::string samples(400, 's');
    ASSERT_TRUE(writer.createChunk(data, riff::fourCC("data")) && writer.write(samples.data(), samples.size()));
    writer.setSampleCount(100);
    ASSERT_TRUE(writer.ascend(data) && writer.ascend(form));
    ASSERT_TRUE(file.Commit());

    const std::string written = readAll(path);
    const std::string ds64 = le(written.size() - 8, 8) + le(400, 8) + le(100, 8) + le(0, 4);
    EXPECT_EQ(written, "RF64" + le(0xffffffff, 4) + "WAVE" + chunk("ds64", ds64) + chunk("fmt ", pcmFormat(2, 8000))
                           + "data" + le(0xffffffff, 4) + samples);
}

} // namespace
