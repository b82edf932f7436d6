#include "filelist/PlayList.h"

#include "filelist/ProfileFile.h"
#include "testing/MpegTestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class PlayListTest : public ::testing::Test {
protected:
    // Files are only looked up by name here, so an empty file will do.
    QString file(const QString& name) { return files_.text(name, {}); }
    QString playList(const QString& name, const QByteArray& bytes) { return files_.text(name, bytes); }

    QStringList load(const QString& path)
    {
        QStringList paths;
        LoadPlayList(path, paths);
        return paths;
    }

    QString folder() const { return files_.folder(); }

    MpegTestFiles files_;
};

TEST(PlayListEntries, CompleteByThePlatformsRules)
{
#ifdef Q_OS_WIN
    // A path that starts with a backslash lacks a drive and takes the playlist's own.
    EXPECT_EQ(CompletePlayListEntry(u"D:\\lists\\"_s, u"\\music\\a.mp3"_s), u"D:\\music\\a.mp3"_s);
    EXPECT_EQ(CompletePlayListEntry(u"D:\\lists\\"_s, u"a.mp3"_s), u"D:\\lists\\a.mp3"_s);
    EXPECT_EQ(CompletePlayListEntry(u"D:\\lists\\"_s, u"E:\\b.mp3"_s), u"E:\\b.mp3"_s);
#else
    EXPECT_EQ(CompletePlayListEntry(u"/lists/"_s, u"\\music\\a.mp3"_s), u"/music/a.mp3"_s);
    EXPECT_EQ(CompletePlayListEntry(u"/lists/"_s, u"a.mp3"_s), u"/lists/a.mp3"_s);
    EXPECT_EQ(CompletePlayListEntry(u"/lists/"_s, u"sub\\b.mp3"_s), u"/lists/sub/b.mp3"_s);
    EXPECT_EQ(CompletePlayListEntry(u"/lists/"_s, u"/abs/c.mp3"_s), u"/abs/c.mp3"_s);
    // A drive letter has no meaning here, so the entry becomes an empty string instead of a name
    // inside the playlist's folder.
    EXPECT_EQ(CompletePlayListEntry(u"/lists/"_s, u"C:\\music\\a.mp3"_s), QString());
    EXPECT_EQ(CompletePlayListEntry(u"/lists/"_s, u"d:/music/a.mp3"_s), QString());
#endif
}

TEST_F(PlayListTest, M3uAddsExistingMpegFilesInFileOrder)
{
    const QString a = file(u"lists/a.mp3"_s);
    const QString b = file(u"lists/sub/b.MP2"_s);
    const QString c = file(u"music/c.mp1"_s);
    const QString d = file(u"music/d.mp3"_s);
    const QString unicode = file(u"lists/Ünïcode ♪.mp3"_s);
    file(u"lists/e.wav"_s);
    file(u"lists/other.m3u"_s);
    QString rooted = c;
    rooted.replace(u'/', u'\\'); // "\tmp\...\music\c.mp1", rooted at "/"

    // The line ends are mixed on purpose: CR LF, LF, a lone CR before the path of d, and none
    // after the last line. Lines are not trimmed, so " a.mp3" names no file. The wave file and the
    // nested playlist exist but are not MPEG files, and a.mp3 is kept twice because duplicates are
    // not removed.
    const QByteArray text = "#EXTM3U\r\n"
                            "#EXTINF:123,Someone - Song A\r\n"
                            "a.mp3\r\n"
                            "\r\n"
                            "sub\\b.MP2\n"
                            "missing.mp3\n"
                            "e.wav\n"
                            "other.m3u\n"
                            " a.mp3\n"
                            "C:\\music\\a.mp3\n"
                          + rooted.toUtf8() + "\r" + d.toUtf8()
                          + "\n"
                            "Ünïcode ♪.mp3\n"
                            "a.mp3";
    const QStringList paths = load(playList(u"lists/list.M3U"_s, text));
    EXPECT_EQ(paths, (QStringList{a, b, c, d, unicode, a}));
}

TEST_F(PlayListTest, M3uThatIsNotUtf8IsReadAsLatin1)
{
    const QString cafe = file(u"café.mp3"_s);
    // The byte e9 followed by a dot is not valid UTF-8, which is what makes the loader fall back
    // to Latin-1.
    EXPECT_EQ(load(playList(u"list.m3u"_s, "caf\xe9.mp3\n")), QStringList{cafe});
    // The byte order mark must not become part of the first name. The literal is split because
    // "caf" would otherwise be read as more hex digits of the escape.
    EXPECT_EQ(load(playList(u"bom.m3u"_s, "\xef\xbb\xbf"
                                          "caf\xc3\xa9.mp3\n")),
              QStringList{cafe});
}

TEST_F(PlayListTest, M3uThatCannotBeOpenedEndsTheCommand)
{
    const QString missing = files_.path(u"gone.m3u"_s);
    // A path already in the list shows that a failed load neither clears the list nor adds to it.
    QStringList paths{u"/kept.mp3"_s};
    try {
        LoadPlayList(missing, paths);
        FAIL() << "no error";
    } catch (const PlayListOpenError& error) {
        EXPECT_EQ(QString::fromStdString(error.what()), u"Cannot open file "_s + missing);
    }
    EXPECT_EQ(paths, QStringList{u"/kept.mp3"_s});
}

TEST_F(PlayListTest, APlayListThatIsNotARegularFileOrTooLargeIsRefusedWithoutReadingIt)
{
    const QString song = file(u"song.mp3"_s);
    const QString big = u"Playlist larger than 64 MiB, not read: "_s;
    const QString odd = u"Not a regular file, not read as a playlist: "_s;
    struct Case {
        QString path;
        QString message;
    };
    std::vector<Case> cases;
    for (const QString& name : {u"pipe.m3u"_s, u"pipe.pls"_s}) {
        // Opening a pipe for reading waits until someone opens it for writing, so the check has to
        // look at the kind of file first.
        ASSERT_EQ(::mkfifo(QFile::encodeName(files_.path(name)).constData(), 0600), 0);
        cases.push_back({files_.path(name), odd + files_.path(name)}); // opening it would block
    }
    for (const QString& name : {u"zero.m3u"_s, u"zero.pls"_s}) {
        // The check has to follow the link, as it is the target that is not a regular file.
        ASSERT_TRUE(QFile::link(u"/dev/zero"_s, files_.path(name)));
        cases.push_back({files_.path(name), odd + files_.path(name)}); // it would never end
    }
    ASSERT_TRUE(QDir().mkdir(files_.path(u"folder.m3u"_s)));
    cases.push_back({files_.path(u"folder.m3u"_s), odd + files_.path(u"folder.m3u"_s)});
    for (const QString& name : {u"huge.m3u"_s, u"huge.pls"_s}) {
        QFile huge(files_.path(name));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // The text is a usable list in both formats, so a loader that read it before checking the
        // size would add song.mp3.
        huge.write("song.mp3\n[playlist]\nNumberOfEntries=1\nFile1=song.mp3\n");
        ASSERT_TRUE(huge.resize(MaxPlayListBytes + 1)); // sparse: no disk space taken
        cases.push_back({huge.fileName(), big + huge.fileName()});
    }
    const QString limit = playList(u"limit.m3u"_s, "song.mp3\n");
    // The growth fills the file with zero bytes, which must not yield a further entry.
    ASSERT_TRUE(QFile(limit).resize(MaxPlayListBytes));
    for (const Case& c : cases) {
        QStringList paths{u"/kept.mp3"_s};
        try {
            LoadPlayList(c.path, paths);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const PlayListOpenError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), c.message);
        }
        EXPECT_EQ(paths, QStringList{u"/kept.mp3"_s});
    }
    EXPECT_EQ(load(limit), QStringList{song}) << "64 MiB exactly is read";
}

struct PlsCase {
    const char* name;
    QByteArray text;
    QStringList expected; // names in the folder
};

TEST_F(PlayListTest, PlsNamesFile1ToNumberOfEntries)
{
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "x.mp3"})
        file(QString::fromUtf8(name));
    // Numbers decide, not lines: a gap is skipped, File3 is ignored when the count is 2, and FILE2
    // written before file1 still comes second. Blanks and quotes around a value are dropped. In
    // the huge case the count is the largest signed 32-bit number, so trying each number in turn
    // would take two billion lookups and stepping past the last would overflow. File01 does not
    // stand for File1.
    const PlsCase cases[] = {
        {"no NumberOfEntries", "[playlist]\nFile1=1.mp3\nFile2=2.mp3\n", {}},
        {"File2 missing", "[playlist]\nNumberOfEntries=3\nFile1=1.mp3\nFile3=3.mp3\nTitle1=One\n", {"1.mp3", "3.mp3"}},
        {"empty and out of range", "[playlist]\nNumberOfEntries=2\nFile1=\nFile2=2.mp3\nFile3=3.mp3\n", {"2.mp3"}},
        {"letter case",
         "[PlayList]\r\nnumberofentries = 2\r\nFILE2 = 2.mp3\r\nfile1=\"1.mp3\"\r\n",
         {"1.mp3", "2.mp3"}},
        {"first of a name wins",
         "[playlist]\nNumberOfEntries=1\nFile1=1.mp3\nFile1=2.mp3\n[playlist]\nFile1=3.mp3\n",
         {"1.mp3"}},
        {"other section", "[other]\nNumberOfEntries=1\nFile1=1.mp3\n", {}},
        {"not a number", "[playlist]\nNumberOfEntries=two\nFile1=1.mp3\n", {}},
        {"huge count", "[playlist]\nNumberOfEntries=2147483647\nFile2147483647=x.mp3\nFile01=1.mp3\n", {"x.mp3"}},
        {"missing file", "[playlist]\nNumberOfEntries=2\nFile1=gone.mp3\nFile2=2.mp3\n", {"2.mp3"}},
    };
    for (const PlsCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected;
        for (const QString& name : c.expected)
            expected << folder() + name;
        // The same file is rewritten for each case.
        EXPECT_EQ(load(playList(u"list.pls"_s, c.text)), expected);
    }
}

TEST_F(PlayListTest, PlsThatCannotBeReadNamesNothing)
{
    // A PLS file that is gone gives an empty list without an exception, unlike a missing M3U file.
    EXPECT_EQ(load(files_.path(u"gone.pls"_s)), QStringList());
}

TEST(ProfileFileText, ValuesAreTrimmedAndUnquoted)
{
    // Quotes are removed when they stand at both ends, so the lone one before z stays. A number
    // with trailing letters gives the default, and a line starting with a semicolon is a comment,
    // so ";k" is not found. Section and key names ignore letter case.
    const ProfileFile profile(u"; comment\n[a]\n key = 'x y' \nq=\"z\nn= 42 \nbad=4x\n;k=v\n"_s);
    EXPECT_EQ(profile.readString(u"A"_s, u"KEY"_s, {}), u"x y"_s);
    EXPECT_EQ(profile.readString(u"a"_s, u"q"_s, {}), u"\"z"_s);
    EXPECT_EQ(profile.readString(u"a"_s, u";k"_s, u"none"_s), u"none"_s);
    EXPECT_EQ(profile.readInteger(u"a"_s, u"n"_s, 0), 42);
    EXPECT_EQ(profile.readInteger(u"a"_s, u"bad"_s, -1), -1);
}

} // namespace
