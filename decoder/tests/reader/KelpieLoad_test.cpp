// Reading whole files: the accepted header pair, the Xing header, the tag and every way a read ends.
#include "tests/reader/KelpieFixtures.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace fixtures;

namespace {

// Builds files in a test folder, loads each with TMPEGAudio and compares the record the load
// fills. read() clears the one reader, names the file, which also loads it, and returns a
// reference to the reader's own Info, so a later read changes what an earlier reference shows.
// Fields still at their defaults, such as TagId "BAD" and Title "[notag]", tell how far a load
// got, and many tests rely on that to prove that a step was not reached.
class KelpieLoad : public ::testing::Test {
protected:
    const TMPEGAudioInfo& read(const QString& path)
    {
        reader.Clear();
        reader.SetFileName(path);
        return reader.Info;
    }
    const TMPEGAudioInfo& read(const QString& name, const Bytes& bytes) { return read(folder.write(name, bytes)); }

    // A record with no header values: the defaults and the file facts.
    void expectNothingFound(const TMPEGAudioInfo& info, const QString& path, int64_t length)
    {
        // Asks the fixture's reader and not the record passed in, so info has to be the reference
        // from the latest load.
        EXPECT_FALSE(reader.IsMPEGAudio());
        EXPECT_EQ(info.FullPath, path);
        EXPECT_EQ(info.FileLength, length);
        EXPECT_EQ(info.Version, 0);
        EXPECT_EQ(info.BitRate, 0);
        EXPECT_EQ(info.TagId, "BAD");
        EXPECT_EQ(info.Title, "[notag]");
        EXPECT_EQ(info.Genre, 255);
    }

    Folder folder;
    // Used again for each load within a test, so values left over from the file before would show
    // up in the checks.
    TMPEGAudio reader;
};

TEST_F(KelpieLoad, ConstantBitRateStreamOf4MB)
{
    for (const bool secondPadded : {false, true}) {
        SCOPED_TRACE(secondPadded ? "second header padded" : "no padding");
        Bytes bytes = CbrStream(kMpeg1Layer3_128k_44100, 4'000'000);
        // The first header has no padding, so the second one lies at 417 (144 × 128,000 / 44,100,
        // rounded down). With just that one padded, a FrameLength of 418 shows that the record
        // ends up with the second header's values.
        if (secondPadded)
            PutBigEndian(bytes, 417, kMpeg1Layer3_128k_44100 | kPaddingBit);
        const QString path = folder.write("cbr.mp3", bytes);
        const TMPEGAudioInfo& info = read(path);
        ASSERT_TRUE(reader.IsMPEGAudio());
        EXPECT_EQ(reader.FirstFramePos, 0);
        ExpectStream(info, 1, 3, 44100, 128);
        // 4,000,000 bytes × 8 / 128,000 bits a second = 250 s.
        EXPECT_EQ(info.Duration, 250u);
        EXPECT_EQ(info.FrameLength, secondPadded ? 418 : 417);
        EXPECT_EQ(info.Padding, secondPadded);
        EXPECT_EQ(info.FileLength, 4'000'000);
        EXPECT_NE(info.FileDateTime, 0);
        EXPECT_EQ(info.FullPath, path);
        EXPECT_EQ(reader.PlayTime(), QTime(0, 4, 10));
        ExpectTagFields(info, NoTag("cbr.mp3")); // the file's name stands for the title
    }
}

TEST_F(KelpieLoad, ConstantBitRatePlayTimeCountsTheStreamWithoutItsTags)
{
    // 4,000,000 bytes of stream play 250 s however much lies before it (a leading tag's 400 KB
    // without a sync pattern) and whether an ID3 tag follows; the size stays the whole file.
    struct Case {
        const char* name;
        size_t leading;
        bool tagged;
    };
    for (const Case& c : {Case{"bare", 0, false}, Case{"tagged", 0, true}, Case{"leading", 400'000, false},
                          Case{"both", 400'000, true}}) {
        SCOPED_TRACE(c.name);
        Bytes bytes(c.leading, 0);
        Append(bytes, CbrStream(kMpeg1Layer3_128k_44100, 4'000'000));
        if (c.tagged)
            Append(bytes, TagBytes({"Title", "", "", "", "", 0}));
        // In the case "both" the file has 4,400,128 bytes, which would play 275 s if the leading
        // bytes and the tag were counted.
        const TMPEGAudioInfo& info = read("cbr.mp3", bytes);
        ASSERT_TRUE(reader.IsMPEGAudio());
        EXPECT_EQ(reader.FirstFramePos, int64_t(c.leading));
        EXPECT_EQ(info.FileLength, int64_t(bytes.size()));
        EXPECT_EQ(info.Duration, 250u);
        EXPECT_EQ(info.TagId, c.tagged ? "TAG" : "BAD");
    }
    // One byte short of 250 s: the tag's 128 bytes are not counted as stream.
    Bytes shortStream = CbrStream(kMpeg1Layer3_128k_44100, 3'999'999);
    Append(shortStream, TagBytes({"Title", "", "", "", "", 0}));
    // 3,999,999 × 8 / 128,000 is just under 250 and is cut to 249. With the tag's 128 bytes
    // counted it would be just over 250, so this length tells the two ways of counting apart.
    EXPECT_EQ(read("short.mp3", shortStream).Duration, 249u);
}

TEST_F(KelpieLoad, LoneFalseSyncIsRejectedAndTheScanResumesOneByteAfterIt)
{
    // A valid header at 10 with nothing one frame later, well before the stream.
    Bytes apart;
    // A frame of 417 bytes from 10 puts the next header at 427, in the gap before the stream at
    // 700, so the pair test fails there.
    PutBigEndian(apart, 10, kMpeg1Layer3_128k_44100);
    PutFrames(apart, 700, kMpeg1Layer3_128k_44100, 100'000);
    read("apart.mp3", apart);
    EXPECT_TRUE(reader.IsMPEGAudio());
    EXPECT_EQ(reader.FirstFramePos, 700);

    // FF FB 90 FF at 10 decodes (single channel) and is rejected; the stream starts at its last
    // byte, so only a resumption at 11 finds the first frame at 13.
    Bytes overlapping;
    PutFrames(overlapping, 13, kMpeg1Layer3_128k_44100, 100'000);
    // Written after the frames so that it covers only 10 to 12 and leaves the stream's own 0xFF at
    // 13 as its fourth byte. Its second header would be due at 427, three bytes before the
    // stream's second frame at 430, so it is rejected.
    PutText(overlapping, 10, "\xFF\xFB\x90");
    const TMPEGAudioInfo& info = read("overlap.mp3", overlapping);
    EXPECT_TRUE(reader.IsMPEGAudio());
    EXPECT_EQ(reader.FirstFramePos, 13);
    // The false header has channel mode 3; a 0 here shows that nothing of it stays in the record.
    EXPECT_EQ(info.Mode, 0);
}

struct XingCase {
    const char* name;
    uint32_t header;
    // Counted from the start of the frame: 4 header bytes and the side information, which has 32
    // bytes for MPEG 1 stereo, 17 for MPEG 1 mono and MPEG 2 stereo, and 9 for MPEG 2 mono. That
    // gives 36, 21, 21 and 13.
    size_t xingOffset;
    // Bit 0 says that a frame count is present; the cases that expect a play time from the Xing
    // header all set it.
    uint32_t flags;
    // A value of -1 means that the Xing header was found and the rate varies; any other value is
    // the rate from the frame header.
    int32_t bitRate;
    uint32_t duration;
};

class KelpieXing : public KelpieLoad, public ::testing::WithParamInterface<XingCase> {};

TEST_P(KelpieXing, FrameCountGivesPlayTimeAndAverageFrameLength)
{
    const XingCase& c = GetParam();
    Bytes bytes = XingStream(c.header, c.xingOffset, c.flags, 10'000, 2'085'000);
    Append(bytes, TagBytes({"Xing title", "", "", "2001", "", 3}));
    const TMPEGAudioInfo& info = read("xing.mp3", bytes);
    ASSERT_TRUE(reader.IsMPEGAudio());
    EXPECT_EQ(info.BitRate, c.bitRate);
    EXPECT_EQ(info.Duration, c.duration);
    // With a Xing header the length is an average over the whole file, tag included: 2,085,128 /
    // 10,000 = 208. Without one it stays the length the frame header gives.
    EXPECT_EQ(info.FrameLength, c.bitRate == -1 ? 2'085'128 / 10'000 : FrameLengthOf(c.header));
    EXPECT_EQ(info.TagId, "TAG");
    EXPECT_EQ(info.Title, "Xing title");
}

// 10,000 frames play 261 s in both versions: 1152 samples at 44,100 Hz and 576 at 22,050 Hz both
// come to 261.2. In the last row the bytes are counted instead, and 130 s results with or without
// the tag's 128 bytes.
const XingCase kXingCases[] = {
    {"Mpeg1_44100", kMpeg1Layer3_128k_44100, 36, 0xF, -1, 261},
    {"Mpeg1_44100_Mono", kMpeg1Layer3_128k_44100 | kMonoMode, 21, 0x1, -1, 261},
    {"Mpeg2_22050", kMpeg2Layer3_64k_22050, 21, 0xF, -1, 261},
    {"Mpeg2_22050_Mono", kMpeg2Layer3_64k_22050 | kMonoMode, 13, 0x3, -1, 261},
    // Looked for only where the channel mode puts it: a constant bit rate stream.
    {"Mpeg1_MonoAtStereoOffset", kMpeg1Layer3_128k_44100 | kMonoMode, 36, 0xF, 128, 2'085'128 * 8 / 128'000},
};
// The case names become part of the test names, so they have to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Streams, KelpieXing, ::testing::ValuesIn(kXingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KelpieLoad, XingPlayTimeRoundsHalvesToEven)
{
    // 1152 × 125 / 32000 = 4.5 and 1152 × 375 / 32000 = 13.5.
    const uint32_t header = 0xFFFB9800; // MPEG 1.0 Layer III, 128 kbit/s, 32000 Hz
    // Both counts are needed: rounding halves up would give 5 and 14, and cutting them off 4 and
    // 13, so each of these fails on one of the two.
    for (const auto& [frames, seconds] : {std::pair{125u, 4u}, std::pair{375u, 14u}}) {
        read("half.mp3", XingStream(header, 36, 0x1, frames, 50'000));
        EXPECT_EQ(reader.Info.Duration, seconds) << frames << " frames";
    }
}

TEST_F(KelpieLoad, XingWithoutFrameCountEndsTheReadWithoutTag)
{
    for (const uint32_t flags : {0x1u, 0x6u}) { // a frame count of 0; no frame count at all
        SCOPED_TRACE(flags);
        Bytes bytes = XingStream(kMpeg1Layer3_128k_44100, 36, flags, 0, 400'000);
        Append(bytes, TagBytes({"unread", "", "", "", "", 1}));
        const TMPEGAudioInfo& info = read("noframes.mp3", bytes);
        EXPECT_TRUE(reader.IsMPEGAudio());
        // The mark for a variable rate is set as soon as the Xing header is found, even if no play
        // time can be worked out from it.
        EXPECT_EQ(info.BitRate, -1);
        EXPECT_EQ(info.Duration, 0u);
        // There is no count to divide the file by, so the length from the frame header stays.
        EXPECT_EQ(info.FrameLength, 417);
        EXPECT_EQ(info.TagId, "BAD");
        EXPECT_EQ(info.Title, "[notag]");
    }
}

TEST_F(KelpieLoad, ShortXingHeaderEndsTheReadWithoutTag)
{
    // 144-byte frames; the second header at 144 ends the file at 148, inside the 116 Xing bytes.
    const uint32_t header = 0xFFFB1800; // MPEG 1.0 Layer III, 32 kbit/s, 32000 Hz
    Bytes bytes = CbrStream(header, 148);
    // The last 128 bytes of a 148-byte file start at 20, so this is where a tag would begin.
    PutText(bytes, 20, "TAG");

    // plain and info refer to the same record, so plain has to be checked before the second read.
    const TMPEGAudioInfo& plain = read("plain.mp3", bytes);
    ASSERT_TRUE(reader.IsMPEGAudio());
    EXPECT_EQ(plain.TagId, "TAG"); // the same bytes read as a tag when there is no Xing header

    // The only change between the two reads. The Xing header would run from 36 to 152, four bytes
    // beyond the end of the file, and this alone keeps the tag from being read.
    PutText(bytes, 36, "Xing");
    const TMPEGAudioInfo& info = read("short.mp3", bytes);
    EXPECT_TRUE(reader.IsMPEGAudio());
    EXPECT_EQ(info.BitRate, -1);
    EXPECT_EQ(info.FrameLength, 144);
    EXPECT_EQ(info.TagId, "BAD");
    EXPECT_EQ(info.Title, "[notag]");
}

TEST_F(KelpieLoad, SecondHeaderCutShortKeepsTheFirst)
{
    struct Case {
        const char* what;
        uint32_t header;
        size_t length;
        bool valid;
    };
    // Room is the file length less the frame length, plus 2 when the frame has a CRC, and it must
    // be above 0. The rows give 420 - 418 = 2, 417 - 417 + 2 = 2 and 417 - 417 = 0.
    const Case cases[] = {
        {"two bytes of the second header", kMpeg1Layer3_128k_44100 | kPaddingBit, 420, true},
        {"one frame with CRC: room for the CRC counts", 0xFFFA9000, 417, true},
        {"one frame without CRC: no room", kMpeg1Layer3_128k_44100, 417, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes(c.length, 0);
        PutBigEndian(bytes, 0, c.header);
        // Puts the marker where a tag would start, so that "BAD" below means the tag was not
        // looked for, rather than not there.
        PutText(bytes, c.length - 128, "TAG");
        const TMPEGAudioInfo& info = read("cut.mp3", bytes);
        EXPECT_EQ(reader.IsMPEGAudio(), c.valid);
        // A first header without room is dropped and the record goes back to its defaults; one
        // with room stays although no second header confirms it.
        EXPECT_EQ(info.BitRate, c.valid ? 128 : 0);
        EXPECT_EQ(info.FileLength, int64_t(c.length));
        EXPECT_EQ(info.TagId, "BAD");
        EXPECT_EQ(info.Title, "[notag]");
    }
}

TEST_F(KelpieLoad, NoRoomNearTheEndAndAResumedWindowPastIt)
{
    // A valid header 7 bytes before the end has no room; the scan goes on 4 bytes later, where
    // fewer than four bytes are left, and the read ends.
    Bytes bytes(100, 0);
    // The header fills 93 to 96. The next window would need 97 to 100, but the last byte is at 99.
    PutBigEndian(bytes, 93, kMpeg1Layer3_128k_44100);
    const QString path = folder.write("end.mp3", bytes);
    const TMPEGAudioInfo& info = read(path);
    expectNothingFound(info, path, 100);
    EXPECT_NE(info.FileDateTime, 0);
}

TEST_F(KelpieLoad, TagFieldsPaddedWithZeroBytes)
{
    const std::string comment = "A comment that fills 30 bytes!";
    Bytes bytes = CbrStream(kMpeg1Layer3_128k_44100, 20'000);
    // The explicit lengths keep the zero bytes and what follows them; a plain literal would end at
    // the first zero. Title, artist and album lose what comes after a zero and the blanks at their
    // end, while a leading blank stays and the year keeps its four bytes as they are.
    Tag tag{"Title", " Artist  ", std::string("Album\0junk", 10), std::string("19\0\0", 4), comment, 125};
    Append(bytes, TagBytes(tag));
    const TMPEGAudioInfo& info = read("tagged.mp3", bytes);
    ASSERT_TRUE(reader.IsMPEGAudio());
    // The comment's last byte is the track number.
    ExpectTagFields(info, {"TAG", "Title", " Artist", "Album", std::string("19\0\0", 4), comment, '!', 125});
    EXPECT_EQ(GenreName(info.Genre), "Dance Hall");
}

TEST_F(KelpieLoad, TitleWithoutTagIsTheFileNameCutAt30)
{
    Bytes bytes = CbrStream(kMpeg1Layer3_128k_44100, 20'000);
    PutText(bytes, bytes.size() - 128, "tag"); // the marker is case-sensitive
    read(folder.write("A file name longer than thirty characters.mp3", bytes));
    EXPECT_EQ(reader.Info.TagId, "BAD");
    EXPECT_EQ(reader.Info.Title, "A file name longer than thirty");
}

TEST_F(KelpieLoad, FilesOf128BytesOrFewerAreNotSearchedForATag)
{
    for (const size_t length : {size_t(128), size_t(129)}) {
        const QString name = QString("small%1.mp3").arg(length);
        // The title tells whether the search ran: it stays "[notag]" if not, and becomes the
        // file's name if no tag was found. The low bit rate makes frames short enough for two
        // headers to fit into 128 bytes, which a 417-byte frame would not allow.
        const TMPEGAudioInfo& info = read(name, CbrStream(kMpeg2Layer3_8k_24000, length));
        ASSERT_TRUE(reader.IsMPEGAudio()) << length;
        EXPECT_EQ(info.Title, length == 128 ? "[notag]" : name.toStdString());
    }
}

TEST_F(KelpieLoad, TinyFiles)
{
    const Bytes header = CbrStream(kMpeg1Layer3_128k_44100, 4);
    for (const size_t length : {size_t(0), size_t(5), size_t(6)}) {
        SCOPED_TRACE(length);
        Bytes bytes = header;
        // Cuts the header away for length 0 and adds one or two zero bytes for 5 and 6.
        bytes.resize(length);
        const QString path = folder.write("tiny.mp3", bytes);
        const TMPEGAudioInfo& info = read(path);
        // Below 6 bytes even the size is not recorded. At 6 the file is scanned, but a frame of
        // 417 bytes has no room, so nothing is found.
        expectNothingFound(info, path, length == 6 ? 6 : 0);
        EXPECT_EQ(info.FileDateTime != 0, length == 6); // only a file of 6 bytes or more is scanned
    }
}

TEST_F(KelpieLoad, MissingFileTitleIsCutAt30)
{
    struct Case {
        const char* name;
        const char* title;
    };
    // The 12 characters of "[not found: " and 17 of the name leave one for the "]", 30 in all. A
    // name of 18 makes 31, and the bracket is cut off.
    const Case cases[] = {
        {"abcdefghijklm.mp3", "[not found: abcdefghijklm.mp3]"}, // 17 characters keep the "]"
        {"abcdefghijklmn.mp3", "[not found: abcdefghijklmn.mp3"},
    };
    for (const Case& c : cases) {
        const QString path = folder.path(c.name);
        const TMPEGAudioInfo& info = read(path);
        EXPECT_FALSE(reader.IsMPEGAudio());
        EXPECT_EQ(info.Title, c.title);
        EXPECT_EQ(info.FullPath, path);
        EXPECT_EQ(info.FileLength, 0);
        EXPECT_EQ(info.TagId, "BAD");
        EXPECT_EQ(info.Artist, "[notag]");
    }
    // A folder of that name counts as a missing file.
    ASSERT_TRUE(QDir(folder.path("")).mkdir("folder.mp3"));
    EXPECT_EQ(read(folder.path("folder.mp3")).Title, "[not found: folder.mp3]");
}

TEST_F(KelpieLoad, PipeIsNotOpened)
{
    // A pipe would block the open or never end; it is not read.
    const QString fifo = folder.path("pipe.mp3");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The title stays "[notag]" and not "[not found: ...", since the name does exist. Should a
    // load ever open the pipe, this line would hang rather than fail, as nobody writes to the
    // other end.
    expectNothingFound(read(fifo), fifo, 0);
    EXPECT_EQ(reader.Info.FileDateTime, 0);
}

TEST_F(KelpieLoad, FileWithoutReadPermissionKeepsOnlyItsPath)
{
    // Root can read a file whatever its permissions are, so the load would succeed and the checks
    // below would fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not apply to root";
    const QString locked = folder.write("locked.mp3", CbrStream(kMpeg1Layer3_128k_44100, 10'000));
    ASSERT_TRUE(QFile::setPermissions(locked, {}));
    expectNothingFound(read(locked), locked, 0);
}

TEST_F(KelpieLoad, FileDateTimeIsThePackedLocalLastWriteTime)
{
    const QString path = folder.write("stamp.mp3", CbrStream(kMpeg1Layer3_128k_44100, 10'000));
    // Opened for reading and writing, because opening for writing alone would empty the file. A
    // failed ASSERT leaves only the lambda, and the test itself goes on.
    const auto setStamp = [&](const QDateTime& stamp) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    };
    setStamp(QDateTime(QDate(2020, 5, 17), QTime(13, 45, 31)));
    read(path);
    // The date fills the upper 16 bits, with the year counted from 1980 (2020 gives 40), then
    // month and day; the time fills the lower 16. Seconds are kept in steps of two, so 31 becomes
    // 15.
    EXPECT_EQ(uint32_t(reader.Info.FileDateTime), (40u << 9 | 5u << 5 | 17u) << 16 | (13u << 11 | 45u << 5 | 15u));

    // Before 1980 a DOS stamp can't say it: held at its first day, and the file still reads.
    setStamp(QDateTime(QDate(1975, 3, 1), QTime(8, 0)));
    read(path);
    // The date half is 0x0021, year 0, month 1 and day 1, and the time half is 0, so the 8:00 is
    // not kept either.
    EXPECT_EQ(reader.Info.FileDateTime, 0x00210000);
    EXPECT_TRUE(reader.IsMPEGAudio());
}

TEST_F(KelpieLoad, RelativeNameIsCompletedAgainstTheCurrentFolder)
{
    folder.write("here.mp3", CbrStream(kMpeg1Layer3_128k_44100, 10'000));
    const QString previous = QDir::currentPath();
    // The folder has to exist for the system to follow "sub/.." in the name.
    ASSERT_TRUE(QDir(folder.path("")).mkdir("sub"));
    ASSERT_TRUE(QDir::setCurrent(folder.path("")));
    read("./sub/../here.mp3");
    // The current folder belongs to the whole process, so it is put back before the checks and
    // later tests don't run in this one.
    QDir::setCurrent(previous);
    EXPECT_TRUE(reader.IsMPEGAudio());
    EXPECT_EQ(reader.Info.FullPath, QFileInfo(folder.path("here.mp3")).absoluteFilePath());
}

TEST_F(KelpieLoad, PathsLongerThan255CharactersAreKeptWhole)
{
    QString dir = folder.path("");
    // Each level adds 33 characters, 330 in all, so the path passes 255 wherever the test folder
    // lies, while each single name stays short enough for the file system.
    for (int level = 0; level < 10; ++level)
        dir += "/folder-with-a-rather-long-name-" + QString::number(level);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + "/stream.mp3";
    ASSERT_GT(path.size(), 255);
    QFile out(path);
    const Bytes bytes = CbrStream(kMpeg1Layer3_128k_44100, 10'000);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    // Closed before the read, so that no bytes are still waiting in the buffer.
    out.close();

    const TMPEGAudioInfo& info = read(path);
    EXPECT_TRUE(reader.IsMPEGAudio());
    EXPECT_EQ(info.FullPath, path);
    EXPECT_EQ(info.Title, "stream.mp3");
}

TEST_F(KelpieLoad, LargeFilesReadOnlyTheirFirstFramesAndTag)
{
    struct Case {
        int64_t length;
        uint32_t duration;
    };
    // 300 MiB: length × 8 is beyond 32 bits; 3 GiB: the length itself, and a play time over a day.
    for (const Case& c : {Case{300LL << 20, 19660}, Case{3LL << 30, 201326}}) {
        SCOPED_TRACE(c.length);
        const QString path = folder.path("large.mp3");
        {
            // The inner block ends the file's life, and with it closes the file, before it is
            // read.
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            const Bytes head = CbrStream(kMpeg1Layer3_128k_44100, 5000);
            out.write(reinterpret_cast<const char*>(head.data()), qint64(head.size()));
            ASSERT_TRUE(out.resize(c.length - 128)); // sparse: no data blocks between
            ASSERT_TRUE(out.seek(c.length - 128));
            const Bytes tag = TagBytes({"Large", "", "", "", "", 0});
            out.write(reinterpret_cast<const char*>(tag.data()), qint64(tag.size()));
        }
        const TMPEGAudioInfo& info = read(path);
        ASSERT_TRUE(reader.IsMPEGAudio());
        EXPECT_EQ(info.FileLength, c.length);
        EXPECT_EQ(info.Duration, c.duration);
        EXPECT_EQ(info.Title, "Large");
        // QTime holds only times within one day, so 86,400 s or more give a null time.
        EXPECT_EQ(reader.PlayTime().isNull(), c.duration >= 86400);
        // Exactly two reads, whatever the length: the first chunk, which holds both headers, and
        // the last 128 bytes.
        const std::vector<FileByteRange> expected = {{0, BufferedFileReader::kFirstChunk}, {c.length - 128, 128}};
        EXPECT_EQ(reader.LastRangesRead(), expected);
    }
}

TEST_F(KelpieLoad, EveryLoadStartsFromTheDefaults)
{
    Bytes tagged = CbrStream(kMpeg1Layer3_128k_44100, 20'000);
    Append(tagged, TagBytes({"First", "Artist", "Album", "1999", "Comment", 17}));
    read("first.mp3", tagged);
    ASSERT_EQ(reader.Info.TagId, "TAG");

    // No byte is 0xFF, so no header can be found, and any value from the first file's stream or
    // tag would have to be left over.
    const QString path = folder.write("second.bin", Bytes(5000, 0x41));
    reader.SetFileName(path); // no Clear in between
    expectNothingFound(reader.Info, path, 5000);
    EXPECT_EQ(reader.Info.Artist, "[notag]");
    EXPECT_EQ(reader.Info.Duration, 0u);
}

} // namespace
