// The byte scan: where it dispatches messages, and that its stepping over bytes that can't hold a
// sync pattern tests the same positions in the same order as a plain byte-by-byte scan.
#include "reader/SyncPatternSearch.h"
#include "tests/reader/KelpieFixtures.h"

#include <gtest/gtest.h>

#include <random>

using namespace fixtures;

namespace {

class KelpieScan : public ::testing::Test {
protected:
    std::vector<int64_t> dispatchPositions(const Bytes& bytes)
    {
        const QString path = folder.write("scan.bin", bytes);
        DispatchRecorder recorder(reader);
        reader.Clear();
        reader.SetFileName(path);
        return recorder.positions;
    }

    Folder folder;
    TMPEGAudio reader;
};

TEST_F(KelpieScan, DispatchesAtEveryMultipleOf300)
{
    EXPECT_EQ(dispatchPositions(Bytes(1000, 0)), MultiplesOf300UpTo(1000));
    EXPECT_EQ(dispatchPositions(Bytes(900, 0)), MultiplesOf300UpTo(900)); // the last byte's position too
    EXPECT_EQ(dispatchPositions(Bytes(299, 0)), std::vector<int64_t>{});
    EXPECT_EQ(dispatchPositions(Bytes(1 << 20, 0xFF)), MultiplesOf300UpTo(1 << 20));
}

TEST_F(KelpieScan, NoDispatchWhenTheFirstFrameIsFoundAtOnce)
{
    EXPECT_EQ(dispatchPositions(CbrStream(kMpeg1Layer3_128k_44100, 100'000)), std::vector<int64_t>{});
    EXPECT_TRUE(reader.IsMPEGAudio());
}

TEST_F(KelpieScan, ResumedScansDispatchOnlyAtPositionsTheyStepTo)
{
    // Rejected by the second header: the scan had passed 300 and goes on from 299 + 4, so 300 is
    // dispatched once.
    Bytes rejected(1000, 0);
    PutBigEndian(rejected, 298, kMpeg1Layer3_128k_44100);
    EXPECT_EQ(dispatchPositions(rejected), MultiplesOf300UpTo(1000));

    // Rejected for want of room: the next window is read from 298 to 301 without a scan step, so
    // 300 is never dispatched.
    Bytes noRoom(320, 0);
    PutBigEndian(noRoom, 294, kMpeg1Layer3_128k_44100);
    EXPECT_EQ(dispatchPositions(noRoom), std::vector<int64_t>{});

    // A stream after a false sync: dispatches up to the real first frame's fourth byte.
    Bytes later;
    PutBigEndian(later, 250, kMpeg1Layer3_128k_44100);
    PutFrames(later, 1000, kMpeg1Layer3_128k_44100, 50'000);
    EXPECT_EQ(dispatchPositions(later), MultiplesOf300UpTo(1004));
    EXPECT_EQ(reader.FirstFramePos, 1000);
}

// The scan and the pair test done as plainly as they are described, on bytes in memory: one window
// of four bytes, one byte a step, a full decode at every position.
struct PlainScan {
    bool accepted = false;
    int64_t firstFramePos = 0;
    TMPEGAudioInfo info;
    std::vector<int64_t> dispatches;
    std::vector<TMPEGAudioInfo> infoAtDispatch;
    int rejections = 0;
};

PlainScan ScanPlainly(const Bytes& data, const TMPEGAudioInfo& facts)
{
    PlainScan scan;
    const auto length = int64_t(data.size());
    const auto word = [&](int64_t at) {
        return uint32_t{data[size_t(at)]} << 24 | uint32_t{data[size_t(at + 1)]} << 16
             | uint32_t{data[size_t(at + 2)]} << 8 | data[size_t(at + 3)];
    };
    scan.info = facts;
    int64_t position = 0;
    for (;;) {
        if (position + 4 > length)
            return scan;
        uint32_t window = word(position);
        position += 4;
        while (!DecodeFrameHeader(window, scan.info)) {
            if (position >= length)
                break;
            window = window << 8 | data[size_t(position++)];
            if (position % 300 == 0) {
                scan.dispatches.push_back(position);
                scan.infoAtDispatch.push_back(scan.info);
            }
        }
        scan.firstFramePos = position - 4;
        const int64_t room = length - scan.firstFramePos - scan.info.FrameLength + 2 * scan.info.ErrorProtection;
        if (IsMPEGAudio(scan.info) && room > 0) {
            const int64_t second = scan.firstFramePos + scan.info.FrameLength;
            if (second + 4 > length)
                return scan;
            if (DecodeFrameHeader(word(second), scan.info)) {
                scan.accepted = true;
                return scan;
            }
            position = scan.firstFramePos + 1;
        }
        ++scan.rejections;
        scan.info = facts;
        if (position >= length)
            return scan;
    }
}

void ExpectSameHeaderFields(const TMPEGAudioInfo& actual, const TMPEGAudioInfo& expected)
{
    EXPECT_EQ(actual.Version, expected.Version);
    EXPECT_EQ(actual.Layer, expected.Layer);
    EXPECT_EQ(actual.SampleRate, expected.SampleRate);
    EXPECT_EQ(actual.BitRate, expected.BitRate);
    EXPECT_EQ(actual.Mode, expected.Mode);
    EXPECT_EQ(actual.Copyright, expected.Copyright);
    EXPECT_EQ(actual.Original, expected.Original);
    EXPECT_EQ(actual.ErrorProtection, expected.ErrorProtection);
    EXPECT_EQ(actual.Padding, expected.Padding);
    EXPECT_EQ(actual.FrameLength, expected.FrameLength);
    EXPECT_EQ(actual.Duration, expected.Duration);
    EXPECT_EQ(actual.TagId, expected.TagId);
    EXPECT_EQ(actual.Title, expected.Title);
    EXPECT_EQ(actual.FileLength, expected.FileLength);
}

// Bytes where 0xFF is common (one in `ffOneIn`), with sync patterns and valid headers among them;
// lengths cross the reader's buffer sizes.
Bytes NoisyBytes(uint32_t seed, size_t length, int ffOneIn)
{
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (auto& byte : bytes)
        byte = int(random() % uint32_t(ffOneIn)) == 0 ? 0xFF : uint8_t(random());
    return bytes;
}

TEST_F(KelpieScan, SameTestsDispatchesAndResultAsAPlainByteByByteScan)
{
    struct Case {
        uint32_t seed;
        size_t length;
        int ffOneIn;
    };
    const Case cases[] = {{1, 200'000, 4}, {2, 300'000, 16}, {3, 150'000, 64}, {4, 400'000, 256},
                          {5, 70'000, 2},  {6, 131'072, 8},  {7, 99'999, 32},  {8, 250'000, 1'000'000}};
    int totalRejections = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const Bytes bytes = NoisyBytes(c.seed, c.length, c.ffOneIn);
        const QString path = folder.write(QString("noise%1.bin").arg(c.seed), bytes);

        std::vector<TMPEGAudioInfo> infoAtDispatch;
        SetDispatchPendingMessagesHook([&] { infoAtDispatch.push_back(reader.Info); });
        reader.SetFileName(path);
        SetDispatchPendingMessagesHook(nullptr);

        TMPEGAudio facts;
        facts.Clear();
        facts.Info.FullPath = path;
        facts.Info.FileDateTime = reader.Info.FileDateTime;
        facts.Info.FileLength = int64_t(bytes.size());
        const PlainScan plain = ScanPlainly(bytes, facts.Info);
        totalRejections += plain.rejections;

        ASSERT_EQ(reader.IsMPEGAudio(), plain.accepted || IsMPEGAudio(plain.info));
        if (reader.IsMPEGAudio()) {
            EXPECT_EQ(reader.FirstFramePos, plain.firstFramePos);
        }
        if (!plain.accepted) // an accepted pair goes on to the Xing header and the tag
            ExpectSameHeaderFields(reader.Info, plain.info);
        ASSERT_EQ(infoAtDispatch.size(), plain.infoAtDispatch.size());
        for (size_t i = 0; i < infoAtDispatch.size(); ++i) {
            SCOPED_TRACE(plain.dispatches[i]);
            ExpectSameHeaderFields(infoAtDispatch[i], plain.infoAtDispatch[i]);
            if (HasFailure())
                break;
        }
        const DispatchRecorder recorder(reader);
        reader.Load();
        EXPECT_EQ(recorder.positions, plain.dispatches);
    }
    EXPECT_GT(totalRejections, 100); // the noise did put candidates in the scan's way
}

size_t FirstSyncPatternPlainly(const Bytes& bytes)
{
    for (size_t at = 0; at + 1 < bytes.size(); ++at) {
        if (bytes[at] == 0xFF && (bytes[at + 1] & 0xE0) == 0xE0)
            return at;
    }
    return bytes.empty() ? 0 : bytes.size() - 1;
}

TEST(FindSyncPattern, FindsTheFirstPatternAtEveryOffsetAndLength)
{
    std::mt19937 random(11);
    for (size_t length = 0; length <= 200; ++length) {
        Bytes bytes(length);
        for (size_t i = 0; i < length; ++i) { // 0xFF and bytes of 0xE0 or more are common, patterns not
            const bool afterFF = i > 0 && bytes[i - 1] == 0xFF;
            bytes[i] = !afterFF && random() % 3 == 0 ? 0xFF : uint8_t(random() % (afterFF ? 0xE0 : 0x100));
        }
        ASSERT_EQ(FindSyncPattern(bytes.data(), length), FirstSyncPatternPlainly(bytes)) << length;
        for (size_t at = 0; at + 1 < length; ++at) {
            Bytes planted = bytes;
            planted[at] = 0xFF;
            planted[at + 1] = uint8_t(0xE0 + random() % 0x20);
            ASSERT_EQ(FindSyncPattern(planted.data(), length), FirstSyncPatternPlainly(planted)) << length << " " << at;
        }
    }
}

TEST(HasSyncPattern, LooksAtPairsStartingInTheFirstThreeBytes)
{
    EXPECT_TRUE(HasSyncPattern(0xFFE00000));
    EXPECT_TRUE(HasSyncPattern(0x00FFE000));
    EXPECT_TRUE(HasSyncPattern(0x0000FFFF));
    EXPECT_FALSE(HasSyncPattern(0x000000FF));
    EXPECT_FALSE(HasSyncPattern(0xFFDFFFDF));
    EXPECT_FALSE(HasSyncPattern(0x7FE07FE0));
}

} // namespace
