// The buffered reader hands out exactly the file's bytes, whatever the mix of reads and seeks.
#include "xaudio/lib/BufferedSource.h"

#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// Fills the file from a generator with a fixed seed, so every run tests the same bytes and a step
// number in a failure message can be reproduced.
std::string writeFile(const QTemporaryDir& dir, size_t size)
{
    const std::string path = dir.filePath("stream.bin").toStdString();
    std::string bytes(size, '\0');
    std::mt19937 random(7);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

TEST(BufferedSource, ReadsAndSeeksLikeTheFileItself)
{
    QTemporaryDir dir;
    // More than five buffers long, so a read of three buffers can fit whole from some positions
    // and is cut short near the end.
    constexpr size_t Size = 5 * BufferedSource::BufferSize + 1234;
    const std::string path = writeFile(dir, Size);
    std::string bytes(Size, '\0');
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_EQ(std::fread(bytes.data(), 1, Size, file), Size);
        std::fclose(file);
    }
    std::string error;
    const auto source = BufferedSource::open(path, error);
    ASSERT_TRUE(source) << error;

    std::mt19937 random(11);
    // Sizes around one buffer (one less, exact, three more) try the boundaries, three buffers is
    // more than one fill can hold, and 0 must return 0 without moving.
    const size_t readSizes[] = {0,
                                1,
                                4,
                                413,
                                1044,
                                BufferedSource::BufferSize - 1,
                                BufferedSource::BufferSize,
                                BufferedSource::BufferSize + 3,
                                3 * BufferedSource::BufferSize};
    long long position = 0;
    for (int step = 0; step < 4000; ++step) {
        const unsigned what = random() % 10;
        if (what < 7) {
            const size_t size = readSizes[random() % std::size(readSizes)];
            std::string got(size, '\0');
            const long long n = source->read(got.data(), size);
            // A seek may have left the position behind the end, which makes the rest negative. At
            // Size + 50 a read of 413 gives min(413, -50) = -50, raised to 0 below.
            const long long expected = std::min<long long>(static_cast<long long>(size),
                                                           static_cast<long long>(Size) - position);
            ASSERT_EQ(n, std::max(expected, 0LL)) << "step " << step;
            // substr throws when its start is past the string's size, so a position behind the end
            // is cut to Size, where the empty string is compared.
            ASSERT_EQ(got.substr(0, size_t(n)), bytes.substr(size_t(std::min<long long>(position, Size)), size_t(n)))
                << "step " << step;
            position += n;
        } else {
            const int whence = what == 7 ? SEEK_SET : what == 8 ? SEEK_CUR : SEEK_END;
            const long long base = whence == SEEK_SET ? 0
                                 : whence == SEEK_CUR ? position
                                                      : static_cast<long long>(Size);
            // Near the current position (inside the buffer) as often as far from it.
            const long long target = random() % 2 ? position + static_cast<long long>(random() % 9000) - 4500
                                                  : static_cast<long long>(random() % (Size + 100));
            // The same target is given relative to whichever base was drawn: 10 bytes before the
            // end is -10 with SEEK_END and Size - 10 with SEEK_SET.
            const off_t moved = source->seek(static_cast<off_t>(target - base), whence);
            // From position 100 a near move can aim at -4400. The seek must fail, and since
            // `position` is kept, the next read shows whether the failure moved the source.
            if (target < 0) {
                EXPECT_EQ(moved, -1) << "step " << step;
                continue;
            }
            ASSERT_EQ(moved, target) << "step " << step;
            position = target;
        }
    }
    EXPECT_EQ(source->seek(0, SEEK_END), static_cast<off_t>(Size));
    char byte = 0;
    EXPECT_EQ(source->read(&byte, 1), 0) << "nothing behind the end";
}

TEST(BufferedSource, AMissingFileIsRefusedWithTheReason)
{
    std::string error;
    EXPECT_FALSE(BufferedSource::open("/nonexistent/stream.mp3", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
