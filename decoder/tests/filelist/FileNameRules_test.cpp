/*
 * Pins down how paths are judged and taken apart as text: which extensions count as MPEG files or
 * playlists, when two paths are the same, and how folder, name and extension are split. The paths
 * are made up, so no answer may depend on a file being there. The tests share no state and can run
 * in any order.
 */
#include "filelist/FileNameRules.h"

#include <gtest/gtest.h>

namespace {

struct ExtensionCase {
    const char* path;
    bool mpeg;
    bool accepted;
};

TEST(FileNameRules, ExtensionsIgnoreLetterCase)
{
    // Only the last extension of the last path part counts: "/m/a.mp3.txt" and "/m.mp3/a" are
    // refused, while the bare name ".mp3" passes.
    const ExtensionCase cases[] = {
        {"/m/a.mp3", true, true},       {"/m/a.MP2", true, true},     {"/m/a.Mp1", true, true},
        {"/m/list.m3u", false, true},   {"/m/list.PLS", false, true}, {"/m/a.wav", false, false},
        {"/m/a.mp3.txt", false, false}, {"/m/mp3", false, false},     {"/m.mp3/a", false, false},
        {"/m/a.mp4", false, false},     {"/m/a.m3u8", false, false},  {"/m/.mp3", true, true},
    };
    for (const ExtensionCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsMpegFile(QString::fromUtf8(c.path)), c.mpeg);
        EXPECT_EQ(IsAcceptedFile(QString::fromUtf8(c.path)), c.accepted);
    }
    EXPECT_TRUE(IsPlayListFile(QStringLiteral("/m/x.Pls")));
    EXPECT_TRUE(IsM3uFile(QStringLiteral("/m/x.M3u")));
    EXPECT_FALSE(IsM3uFile(QStringLiteral("/m/x.pls")));
}

TEST(FileNameRules, PathsCompareByThePlatformsRule)
{
    EXPECT_TRUE(SamePath(QStringLiteral("/music/a.mp3"), QStringLiteral("/music/a.mp3")));
    // Paths are compared as written; "." is not resolved.
    EXPECT_FALSE(SamePath(QStringLiteral("/music/a.mp3"), QStringLiteral("/music/./a.mp3")));
#ifdef Q_OS_WIN
    EXPECT_TRUE(SamePath(QStringLiteral("C:\\Music\\A.MP3"), QStringLiteral("c:\\music\\a.mp3")));
#else
    EXPECT_FALSE(SamePath(QStringLiteral("/music/A.MP3"), QStringLiteral("/music/a.mp3")));
#endif
}

TEST(FileNameRules, FolderNameAndExtensionParts)
{
    EXPECT_EQ(FolderOf(QStringLiteral("/music/rock/a.mp3")), QStringLiteral("/music/rock/"));
    EXPECT_EQ(FolderOf(QStringLiteral("a.mp3")), QString());
    EXPECT_EQ(FileNameOf(QStringLiteral("/music/rock/a.b.mp3")), QStringLiteral("a.b.mp3"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/music/a.b.mp3"), QStringLiteral(".WAV")),
              QStringLiteral("/music/a.b.WAV"));
    // The dot belongs to the folder, so the extension is appended instead of cutting the path at
    // "/mu".
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/mu.sic/track"), QStringLiteral(".WAV")),
              QStringLiteral("/mu.sic/track.WAV"));
}

} // namespace
