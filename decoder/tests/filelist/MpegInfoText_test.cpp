#include "filelist/FileEntryReader.h"
#include "filelist/MpegInfoText.h"
#include "reader/Kelpie.h"
#include "testing/MpegTestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class MpegInfoTextTest : public ::testing::Test {
protected:
    QStringList linesOf(const QString& path) { return MpegInfoLines(ReadFileEntry(reader_, path)); }

    MpegTestFiles files_;
    // Used for each file a test reads, so one file's data must not show up in the next one's
    // lines.
    TMPEGAudio reader_;
};

QString Size(const QString& path)
{
    return u"Size: %1 bytes"_s.arg(QFileInfo(path).size());
}

TEST_F(MpegInfoTextTest, TaggedConstantBitRateFile)
{
    const QString path = files_.mp3(u"tagged.mp3"_s,
                                    {u"-b"_s, u"128"_s, u"--id3v1-only"_s, u"--tt"_s, u"A Title"_s, u"--ta"_s,
                                     u"Artist"_s, u"--tl"_s, u"Album"_s, u"--ty"_s, u"1999"_s, u"--tc"_s,
                                     u"Some comment"_s, u"--tg"_s, u"17"_s},
                                    2.0);
    const QStringList lines = linesOf(path);
    ASSERT_EQ(lines.size(), 16) << lines.join(u'\n').toStdString();
    // The second frame's padding bit decides its length: 417 or 418 bytes.
    const int padding = lines[10] == u"Padding: 1"_s ? 1 : 0;
    // The duration comes from the whole file size, tag included, divided by the bit rate in whole
    // seconds. Genre number 17, as given to the encoder, has to come back as its name.
    const QStringList expected = {
        Size(path),
        u"Duration: %1 seconds"_s.arg(QFileInfo(path).size() * 8 / 128000),
        u"MPEG: 1.0 layer III"_s,
        u"128kbit, %1 bytes/frame"_s.arg(417 + padding),
        u"Sample rate: 44100Hz"_s,
        u"Joint Stereo"_s,
        u"CRCs: No"_s,
        u"Copyrighted: No"_s,
        u"Original: Yes"_s,
        u"Padding: %1"_s.arg(padding),
        u"Title: A Title"_s,
        u"Artist: Artist"_s,
        u"Album: Album"_s,
        u"Year: 1999"_s,
        u"Genre: Rock"_s,
        u"Comment: Some comment"_s,
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(MpegInfoTextTest, UnreadableEntryShowsUnknowAndTheDefaults)
{
    const QString path = files_.text(u"notes.mp3"_s, "just some text, no MPEG audio in here\n");
    // The first line is spelled this way in the program's output. The title is "[notag]" here,
    // while a readable file without a tag shows its file name, and the year is four blanks.
    const QStringList expected = {
        u"Unknow"_s,
        Size(path),
        u"Duration: 0 seconds"_s,
        u"MPEG: Unknown layer Unknown"_s,
        u"0kbit, 0 bytes/frame"_s,
        u"Sample rate: 0Hz"_s,
        u"Stereo"_s,
        u"CRCs: No"_s,
        u"Copyrighted: No"_s,
        u"Original: No"_s,
        u"Padding: 0"_s,
        u"Title: [notag]"_s,
        u"Artist: [notag]"_s,
        u"Album: [notag]"_s,
        u"Year:     "_s,
        u"Genre: Unknown"_s,
        u"Comment: [notag]"_s,
    };
    EXPECT_EQ(linesOf(path), expected);
}

// Frame count of the Xing header in the first frame of an MPEG 1.0 stereo stream.
uint32_t XingFrameCount(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // In such a frame the Xing header follows 4 bytes of frame header and 32 of side information,
    // at 36. Its flags fill bytes 40 to 43 and the frame count 44 to 47, so 48 bytes are enough.
    const QByteArray head = file.read(48);
    EXPECT_EQ(head.mid(36, 4), "Xing");
    // The lowest flag bit says that the frame count is present; without it bytes 44 to 47 would
    // mean something else.
    EXPECT_TRUE(head[43] & 1);
    const auto* b = reinterpret_cast<const uint8_t*>(head.constData()) + 44;
    // The count is stored high byte first. The casts come before the shifts because a byte is
    // promoted to a signed int, which a high byte shifted by 24 could overflow.
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

TEST_F(MpegInfoTextTest, VariableBitRateShowsTheAverageFrameLength)
{
    const QString path = files_.mp3(u"vbr.mp3"_s, {u"-V"_s, u"4"_s}, 2.0);
    const QStringList lines = linesOf(path);
    ASSERT_GE(lines.size(), 4);
    // The average is the file size divided by the number of frames, rounded down.
    EXPECT_EQ(lines[3], u"VBR, about %1 bytes/frame"_s.arg(QFileInfo(path).size() / XingFrameCount(path)));
}

TEST_F(MpegInfoTextTest, FileWithoutTagShowsItsNameAndGenreUnknown)
{
    const QString path = files_.mp3(u"plain.mp3"_s, {u"-b"_s, u"64"_s, u"-m"_s, u"m"_s});
    const QStringList lines = linesOf(path);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_TRUE(lines[3].startsWith(u"64kbit, "_s));
    EXPECT_EQ(lines[5], u"Single Channel"_s);
    EXPECT_EQ(lines.mid(10), (QStringList{u"Title: plain.mp3"_s, u"Artist: [notag]"_s, u"Album: [notag]"_s,
                                          u"Year:     "_s, u"Genre: Unknown"_s, u"Comment: [notag]"_s}));
}

TEST_F(MpegInfoTextTest, EachVersionAndLayerShowsItsOwnNames)
{
    // The three files get the same extension below, so the layer has to be read from the frames
    // and not from the name.
    const std::pair<const char*, const char*> cases[] = {
        {"M2L3_bitrate_22_all.bit", "MPEG: 2.0 layer III"},
        {"l2-fl10.bit", "MPEG: 1.0 layer II"},
        {"l1-fl1.bit", "MPEG: 1.0 layer I"},
    };
    for (const auto& [corpusName, line] : cases) {
        const QString path = files_.corpus(QString::fromLatin1(corpusName),
                                           QString::fromLatin1(corpusName) + u".mp3"_s);
        const QStringList lines = linesOf(path);
        ASSERT_EQ(lines.size(), 16) << corpusName;
        EXPECT_EQ(lines[2], QString::fromLatin1(line));
    }
}

TEST_F(MpegInfoTextTest, YearWithZeroBytesEndsAtTheFirst)
{
    const QString plain = files_.mp3(u"plain.mp3"_s);
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // An ID3v1 tag is the last 128 bytes of a file, with the title at 3, the year at 93 and the
    // genre at 127. Each replacement is as long as what it replaces, which keeps these offsets.
    QByteArray tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(3, 5, "Song\xe9");
    // Without the length the text would end at its first zero byte, and the tag would shrink to
    // 126 bytes.
    tag.replace(93, 4, QByteArray("19\0\0", 4));
    tag[127] = char(255);
    file.write(tag);
    // Closing writes out the buffered tag before the reader opens the file.
    file.close();
    const QStringList lines = linesOf(plain);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[10], u"Title: Song\u00e9"_s);
    EXPECT_EQ(lines[13], u"Year: 19"_s);
    EXPECT_EQ(lines[14], u"Genre: Unknown"_s);
}

TEST(YesNo, NamesTheFlag)
{
    EXPECT_EQ(YesNo(true), u"Yes"_s);
    EXPECT_EQ(YesNo(false), u"No"_s);
}

} // namespace
