// Lists of file names: by lines or NUL-separated, any byte but NUL in a name.
#include "console/NameList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString WriteList(const QTemporaryDir& dir, const QByteArray& bytes)
{
    QFile file(dir.filePath("list"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

TEST(NameList, SplitsByLinesOrByNul)
{
    QTemporaryDir dir;
    const QByteArray withNewline("new\nline.mp3");
    QString error;

    const auto nul = console::ReadNameList(
        WriteList(dir, withNewline + '\0' + "caf\xc3\xa9 .mp3" + '\0' + '\0' + "caf\xe9.mp3" + '\0'), true, error);
    ASSERT_TRUE(nul) << error.toStdString();
    EXPECT_EQ(nul->names,
              QStringList({"new\nline.mp3", QString::fromUtf8("caf\xc3\xa9 .mp3"), QFile::decodeName("caf\xe9.mp3")}));
    EXPECT_EQ(nul->undecodable, QStringList{QFile::decodeName("caf\xe9.mp3")});

    const auto lines = console::ReadNameList(WriteList(dir, "a.mp3\n\n b.mp3\n-c.mp3"), false, error);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->names, QStringList({"a.mp3", " b.mp3", "-c.mp3"})) << "names are taken as they stand";
    EXPECT_TRUE(lines->undecodable.isEmpty());
}

TEST(NameList, AnUnreadableListIsAnError)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(console::ReadNameList(dir.filePath("missing"), false, error));
    EXPECT_TRUE(error.startsWith("Can't read the list of files '" + dir.filePath("missing") + "'"))
        << error.toStdString();
    EXPECT_FALSE(console::ReadNameList(dir.path(), false, error)) << "a folder";
}

} // namespace
