#include "cli/InfoCommand.h"
#include "testing/MpegTestFiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct InfoRun {
    // Empty when the arguments are not an info command line, which differs from any exit status.
    std::optional<int> status;
    QString out;
    QString err;
};

InfoRun RunInfo(const QStringList& arguments)
{
    // Declared before the streams because they write into its strings and must be destroyed first.
    InfoRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = RunInfoCommand(arguments, out, err);
    return run;
}

// Path, the panel's lines and an empty line for each file.
QStringList Blocks(const QString& out)
{
    // Output "A\n\nB\n\n" splits into "A", "B" and "", so the last piece is the empty one dropped
    // below.
    QStringList blocks = out.split(u"\n\n"_s);
    EXPECT_TRUE(blocks.last().isEmpty());
    blocks.removeLast();
    return blocks;
}

TEST(InfoCommand, PrintsThePanelOfEachFile)
{
    MpegTestFiles files;
    const QString first = files.mp3(u"first.mp3"_s, {u"-b"_s, u"128"_s, u"--id3v1-only"_s, u"--tt"_s, u"First"_s});
    const QString second = files.mp3(u"sub/second.mp2"_s, {u"-b"_s, u"96"_s});
    const InfoRun run = RunInfo({u"--info"_s, first, second});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList blocks = Blocks(run.out);
    ASSERT_EQ(blocks.size(), 2);
    const QStringList one = blocks[0].split(u'\n');
    // The path plus sixteen panel lines; asserted first because the checks below index into the
    // list.
    ASSERT_EQ(one.size(), 17);
    EXPECT_EQ(one[0], first);
    EXPECT_EQ(one[1], u"Size: %1 bytes"_s.arg(QFileInfo(first).size()));
    EXPECT_EQ(one[11], u"Title: First"_s);
    const QStringList two = blocks[1].split(u'\n');
    ASSERT_EQ(two.size(), 17);
    EXPECT_EQ(two[0], second);
    EXPECT_TRUE(two[4].startsWith(u"96kbit, "_s)) << two[4].toStdString();
    EXPECT_TRUE(run.err.isEmpty());
}

TEST(InfoCommand, AnyFileThatIsNotMpegAudioGivesStatus1)
{
    MpegTestFiles files;
    const QString good = files.mp3(u"good.mp3"_s);
    const QString text = files.text(u"text.mp3"_s, "hello\n");
    const QString missing = files.path(u"missing.mp3"_s);
    // The bad file comes first, so the good one after it must neither be skipped nor reset the
    // status to 0.
    const InfoRun run = RunInfo({u"--info"_s, text, good, missing});
    EXPECT_EQ(run.status, 1);
    const QStringList blocks = Blocks(run.out);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_TRUE(blocks[0].startsWith(text + u"\nUnknow\n"_s));
    EXPECT_TRUE(blocks[1].startsWith(good + u"\nSize: "_s));
    EXPECT_TRUE(blocks[2].startsWith(missing + u"\nUnknow\n"_s));
    EXPECT_TRUE(blocks[2].contains(u"Title: [not found: missing.mp3]"_s));
}

TEST(InfoCommand, RelativeNamesPrintTheirFullPath)
{
    MpegTestFiles files;
    const QString good = files.mp3(u"dir/good.mp3"_s);
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(files.path(u"dir"_s)));
    const InfoRun run = RunInfo({u"--info"_s, u"--"_s, u"../dir/./good.mp3"_s});
    // The current folder belongs to the whole process, so it is restored before the checks.
    QDir::setCurrent(previous);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith(QFileInfo(good).canonicalFilePath() + u"\nSize: "_s)) << run.out.toStdString();
}

TEST(InfoCommand, BadUsageGivesStatus2AndOtherCommandLinesAreLeftAlone)
{
    for (const QStringList& arguments : {QStringList{u"--info"_s}, QStringList{u"--info"_s, u"--bogus"_s, u"a.mp3"_s},
                                         QStringList{u"--info"_s, u"--"_s}}) {
        const InfoRun run = RunInfo(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(u"Usage: brisko --info"_s)) << run.err.toStdString();
    }
    EXPECT_EQ(RunInfo({}).status, std::nullopt);
    EXPECT_EQ(RunInfo({u"a.mp3"_s, u"--info"_s}).status, std::nullopt);
}

TEST(InfoCommand, JsonGivesOneObjectALinePerFile)
{
    MpegTestFiles files;
    const QString tagged = files.mp3(u"tagged.mp3"_s, {u"-b"_s, u"128"_s, u"--id3v1-only"_s, u"--tt"_s, u"Caf\u00e9"_s,
                                                       u"--ta"_s, u"Someone"_s, u"--ty"_s, u"1999"_s});
    const QString vbr = files.mp3(u"vbr.mp3"_s, {u"-V"_s, u"4"_s});
    const QString missing = files.path(u"missing.mp3"_s);
    const InfoRun run = RunInfo({u"--info"_s, u"--json"_s, tagged, vbr, u"--"_s, missing});
    EXPECT_EQ(run.status, 1);
    QStringList lines = run.out.split(u'\n');
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    std::vector<QJsonObject> objects;
    for (const QString& line : lines) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        ASSERT_TRUE(document.isObject());
        objects.push_back(document.object());
    }
    const QJsonObject& one = objects[0];
    EXPECT_EQ(one[u"path"_s].toString(), tagged);
    EXPECT_TRUE(one[u"mpegAudio"_s].toBool());
    EXPECT_EQ(one[u"size"_s].toInteger(), QFileInfo(tagged).size());
    EXPECT_EQ(one[u"version"_s].toString(), u"1.0"_s);
    EXPECT_EQ(one[u"layer"_s].toString(), u"III"_s);
    EXPECT_EQ(one[u"bitRate"_s].toInt(), 128);
    EXPECT_FALSE(one[u"vbr"_s].toBool());
    EXPECT_EQ(one[u"sampleRate"_s].toInt(), 44100);
    EXPECT_EQ(one[u"title"_s].toString(), u"Caf\u00e9"_s);
    EXPECT_EQ(one[u"artist"_s].toString(), u"Someone"_s);
    EXPECT_EQ(one[u"year"_s].toString(), u"1999"_s);
    EXPECT_TRUE(one[u"padding"_s].isBool());
    EXPECT_TRUE(one[u"genre"_s].isString());

    EXPECT_TRUE(objects[1][u"vbr"_s].toBool());
    EXPECT_TRUE(objects[1][u"bitRate"_s].isNull());
    EXPECT_EQ(objects[2][u"path"_s].toString(), missing);
    EXPECT_FALSE(objects[2][u"mpegAudio"_s].toBool());
    EXPECT_EQ(objects[2][u"title"_s].toString(), u"[not found: missing.mp3]"_s);
}

} // namespace
