// The tags a WAVE file carries on: read from real ID3v2 and ID3v1 tags, and laid out as a RIFF
// "LIST"/"INFO" chunk.
#include "testing/MediaFixtures.h"
#include "xaudio/lib/InfoChunk.h"
#include "xaudio/lib/SourceTags.h"
#include "xaudio/tests/PlayerHarness.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mpg123.h>

namespace {

// Opens the file as the library does (to its first frame) and reads its tags.
SourceTags tagsOf(const std::string& path)
{
    mpg123_init();
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    EXPECT_EQ(mpg123_open(mh, path.c_str()), MPG123_OK);
    long rate = 0;
    int channels = 0, encoding = 0;
    EXPECT_EQ(mpg123_getformat(mh, &rate, &channels, &encoding), MPG123_OK);
    SourceTags tags = readSourceTags(mh);
    mpg123_close(mh);
    mpg123_delete(mh);
    return tags;
}

std::string tagged(const QTemporaryDir& dir, const std::string& name, const std::string& lameTags)
{
    const std::string wav = dir.filePath("tone.wav").toStdString();
    const std::string out = dir.filePath(QString::fromStdString(name)).toStdString();
    EXPECT_TRUE(run("sox -n -r 44100 -c 2 -b 16 " + shellQuoted(wav) + " synth 0.5 sine 440"));
    // lame takes the texts in the locale's encoding and writes ID3v1 texts as ISO-8859-1.
    EXPECT_TRUE(
        run("LC_ALL=C.UTF-8 lame --quiet -b 128 " + lameTags + " " + shellQuoted(wav) + " " + shellQuoted(out)));
    return out;
}

TEST(SourceTags, TheId3v2TagIsTakenWhenThereIsOneElseTheId3v1Tag)
{
    QTemporaryDir dir;
    const std::string both = tagged(dir, "both.mp3",
                                    "--add-id3v2 --id3v2-utf16 --tt 'Żółw in v2' --ta 'Ärtist' --tl Album --ty 2001 "
                                    "--tc 'a comment' --tn 3/12 --tg Jazz");
    const SourceTags v2 = tagsOf(both);
    EXPECT_EQ(v2.title, "Żółw in v2");
    EXPECT_EQ(v2.artist, "Ärtist");
    EXPECT_EQ(v2.album, "Album");
    EXPECT_EQ(v2.year, "2001");
    EXPECT_EQ(v2.comment, "a comment");
    EXPECT_EQ(v2.track, "3/12");
    EXPECT_EQ(v2.genre, "Jazz");

    // The ISO-8859-1 byte 0xE9 of the ID3v1 tag comes out as UTF-8.
    const std::string v1Only = tagged(dir, "v1.mp3",
                                      "--id3v1-only --tt 'Caf\u00e9' --ta Someone --tn 7 --tg 17 --ty 1999");
    const SourceTags v1 = tagsOf(v1Only);
    EXPECT_EQ(v1.title, "Caf\xc3\xa9");
    EXPECT_EQ(v1.artist, "Someone");
    EXPECT_EQ(v1.year, "1999");
    EXPECT_EQ(v1.track, "7");
    EXPECT_EQ(v1.genre, "Rock");
    EXPECT_TRUE(v1.album.empty());

    EXPECT_TRUE(tagsOf(tagged(dir, "none.mp3", "")).empty());
}

TEST(SourceTags, GenreReferencesBecomeNames)
{
    const std::pair<std::string, std::string> cases[] = {
        {"17", "Rock"},
        {"(17)", "Rock"},
        {"(17)Rock & More", "Rock & More"},
        {"Trip-Hop", "Trip-Hop"},
        {"(125)", "Dance Hall"},
        {"200", ""},
        {"(x)", "(x)"},
        {"", ""},
    };
    for (const auto& [given, name] : cases)
        EXPECT_EQ(genreText(given), name) << given;
}

TEST(InfoChunk, TextsAreZeroTerminatedPaddedAndCounted)
{
    SourceTags tags;
    tags.title = "Abc";   // 4 bytes with its zero: no pad
    tags.artist = "Abcd"; // 5: one pad byte
    tags.genre = "Pop";
    const std::string chunk = infoListChunk(tags);
    const std::string expected = std::string("LIST") + std::string("\x2a\0\0\0", 4) + "INFO" + "INAM"
                               + std::string("\x04\0\0\0", 4) + std::string("Abc\0", 4) + "IART"
                               + std::string("\x05\0\0\0", 4) + std::string("Abcd\0\0", 6) + "IGNR"
                               + std::string("\x04\0\0\0", 4) + std::string("Pop\0", 4);
    EXPECT_EQ(chunk, expected);
    EXPECT_EQ(chunk.size(), 8u + 0x2au);
    EXPECT_TRUE(infoListChunk(SourceTags{}).empty());
}

} // namespace
