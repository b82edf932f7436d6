// The wave input on its own: what it hands on to a run. How it checks a file is told through the
// engine (Layer3Encoder_test.cpp).
#include "engine/WaveInput.h"

#include "engine/StringTable.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// What is left to read in `file`.
QByteArray rest(BufferedFile& file)
{
    QByteArray bytes;
    char block[4096];
    while (const auto n = file.Read(block, sizeof block)) {
        if (*n == 0)
            break;
        bytes.append(block, qsizetype(*n));
    }
    return bytes;
}

TEST(WaveInput, HandsOnItsFileAtTheFirstDataByteAsOftenAsItIsReopened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray samples(1001, '\x33');
    const QString path = dir.filePath(QStringLiteral("chunks.wav"));
    writeAll(path, riffFile("WAVE", {{"fmt ", pcmFmt(8000, 1, 8)}, {"cue ", "12345"}, {"data", samples},
                                     {"LIST", "after"}}));
    WaveInput input;
    ASSERT_EQ(input.Open(path, false), 0);
    EXPECT_EQ(input.Name(), path);
    EXPECT_FALSE(input.TakeFile().IsOpen()) << "a file is closed between the open and a run";

    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(input.Reopen(), 0);
        BufferedFile file = input.TakeFile();
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Position(), std::int64_t(input.DataOffset()));
        EXPECT_EQ(rest(file).left(qsizetype(input.DataLength())), samples);
        EXPECT_FALSE(input.TakeFile().IsOpen()) << "the run has it";
    }

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(input.Reopen(), IdsInputNotOpened);
    input.Forget();
    EXPECT_TRUE(input.Name().isEmpty());
}

TEST(WaveInput, ACheckKeepsItsFileOpenAndRemembersNoName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = makeWave(dir, QStringLiteral("tone.wav"), 22050, 1, 16, 0.1);
    WaveInput input;
    ASSERT_EQ(input.Open(path, true), 0);
    EXPECT_EQ(input.Format().samplesPerSec, 22050u);
    EXPECT_TRUE(input.Name().isEmpty());
    EXPECT_TRUE(input.TakeFile().IsOpen());
    EXPECT_EQ(input.Open(dir.path(), true), IdsInputNotRegular);
}

} // namespace
