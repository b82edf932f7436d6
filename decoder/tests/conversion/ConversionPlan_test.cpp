// Collecting a run, naming its wave files and preparing the output folder.
#include "conversion/ConversionPlan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A file list for CollectRunList with its backing entries. The rows hold plain pointers, so the
// entries must live as long as the rows do.
struct Rows {
    // One entry per status; a negative status makes a row without an entry.
    Rows(std::initializer_list<int> statuses, std::initializer_list<int> selected)
    {
        for (int status : statuses) {
            auto entry = std::make_unique<TFileParam>();
            // A negative status is stored as 0, but that entry is never linked to its row; it only
            // keeps entries and rows at matching positions.
            entry->Status = uint8_t(std::max(status, 0));
            // State and Index start at values a collected entry must not keep, so a test can tell
            // whether CollectRunList wrote to them.
            entry->State = fsDone;
            entry->Index = 99;
            // The pointer is taken before the move below. Moving the unique_ptr hands over
            // ownership but leaves the entry at the same address.
            rows.push_back({status < 0 ? nullptr : entry.get(), false});
            entries.push_back(std::move(entry));
        }
        for (int i : selected)
            rows[size_t(i)].selected = true;
    }
    // Runs the collection and returns the Index of each entry taken, checking on the way that its
    // state went from fsDone to fsIdle. The method is const, yet the entries change through the
    // row pointers.
    std::vector<int> collectedIndexes() const
    {
        std::vector<int> indexes;
        for (const TFileParam* entry : CollectRunList(rows)) {
            EXPECT_EQ(entry->State, fsIdle);
            indexes.push_back(entry->Index);
        }
        return indexes;
    }
    std::vector<ListRow> rows;
    std::vector<std::unique_ptr<TFileParam>> entries;
};

TEST(CollectRunList, TakesTheSelectionOrEveryRowButNeverUnreadableOnes)
{
    // Nothing is selected, so every row counts: row 1 drops out for its status 3 and row 3 for
    // having no entry. The indexes stay row numbers, 0, 2, 4, and are not renumbered.
    EXPECT_EQ(Rows({0, 3, 0, -1, 0}, {}).collectedIndexes(), std::vector<int>({0, 2, 4}));
    // The selection is given as 4, 1, 2 but the run follows row order, and the unreadable row 1 is
    // left out.
    EXPECT_EQ(Rows({0, 3, 0, 0, 0}, {4, 1, 2}).collectedIndexes(), std::vector<int>({2, 4}));
    EXPECT_TRUE(Rows({3, 3}, {}).collectedIndexes().empty());
    // Selecting only an unreadable row gives an empty run; it does not fall back to all rows.
    EXPECT_TRUE(Rows({0, 3}, {1}).collectedIndexes().empty());
    EXPECT_TRUE(Rows({}, {}).collectedIndexes().empty());
}

TEST(CollectRunList, GivesEveryConsideredEntryItsRowIndex)
{
    Rows list({0, 3, 0}, {1, 2});
    // The returned list is ignored, since the test looks at what the call wrote into the entries.
    CollectRunList(list.rows);
    EXPECT_EQ(list.entries[0]->Index, 99) << "an unselected row is not touched";
    EXPECT_EQ(list.entries[1]->Index, 1);
    EXPECT_EQ(list.entries[1]->State, fsDone) << "an unreadable row keeps its state";
    EXPECT_EQ(list.entries[2]->Index, 2);
}

TEST(WaveFilePath, BesideTheSourceOrInTheOutputFolder)
{
    struct Case {
        QString fileName, fullPath;
        bool specify;
        QString folder, expected;
    };
    // Only the part after the last dot is replaced, so "two dots..mp1" keeps its first dot, and a
    // dot in a folder such as "/in.d" does not count as an extension. The output folder works with
    // or without its final slash, and is ignored when specify is false.
    const std::vector<Case> cases = {
        {"song.mp3", "/in/song.mp3", false, "/out/", "/in/song.WAV"},
        {"song.mp3", "/in/song.mp3", true, "/out/", "/out/song.WAV"},
        {"song.mp3", "/in/song.mp3", true, "/out", "/out/song.WAV"},
        {"noext", "/in.d/noext", false, "", "/in.d/noext.WAV"},
        {"song.", "/in/song.", true, "/out/", "/out/song.WAV"},
        {".mp3", "/in/.mp3", true, "/out/", "/out/.WAV"},
        {"two dots..mp1", "/in/two dots..mp1", true, "/out", "/out/two dots..WAV"},
        // A backslash is part of a Linux file name, not a folder: the wave file stays in the folder.
        {"..\\..\\evil.mp3", "/in/..\\..\\evil.mp3", true, "/out", "/out/..\\..\\evil.WAV"},
        {"it's \"quoted\" ünï.mp3", "/in/it's \"quoted\" ünï.mp3", true, "/out/", "/out/it's \"quoted\" ünï.WAV"},
    };
    for (const Case& c : cases) {
        TFileParam entry;
        entry.FileName = c.fileName;
        entry.FullPath = c.fullPath;
        EXPECT_EQ(WaveFilePath(entry, c.specify, c.folder), c.expected) << c.fileName.toStdString();
    }
}

TEST(WaveFilePath, TwoSourcesWithOneNameMeetInTheOutputFolderAndNotBesideTheirSources)
{
    TFileParam first, second;
    first.FileName = second.FileName = "take.mp3";
    first.FullPath = "/a/take.mp3";
    second.FullPath = "/b/take.mp3";
    std::vector<TFileParam*> entries = {&first, &second};
    AssignWaveFiles(entries, true, "/out/");
    EXPECT_EQ(first.WaveFile, "/out/take.WAV");
    // Both sources get the same path here; the assignment does not make names unique.
    EXPECT_EQ(second.WaveFile, first.WaveFile);
    // A second assignment replaces the paths from the first, so changing the folder option needs
    // no reset.
    AssignWaveFiles(entries, false, "/out/");
    EXPECT_EQ(first.WaveFile, "/a/take.WAV");
    EXPECT_EQ(second.WaveFile, "/b/take.WAV");
}

TEST(WaveFilePath, AnOddNameStaysInsideTheOutputFolderOnDisk)
{
    QTemporaryDir dir;
    TFileParam entry;
    // FullPath can stay empty because the output folder is specified.
    entry.FileName = "..\\x.mp3";
    const QString wave = WaveFilePath(entry, true, dir.path());
    QFile file(wave);
    // Opening for writing creates the file, so the listing below shows where the name really
    // landed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"..\\x.WAV"});
}

TEST(PrepareOutputFolder, AnExistingFolderNeedsNoQuestion)
{
    QTemporaryDir dir;
    int questions = 0;
    // The callback counts the question and then agrees, so Ready alone would not reveal that it
    // was asked; the counter does.
    EXPECT_EQ(PrepareOutputFolder(
                  dir.path(), [&](const QString&) { return ++questions, true; }, [](const QString&) {}),
              FolderCheck::Ready);
    EXPECT_EQ(questions, 0);
}

TEST(PrepareOutputFolder, AsksThenCreatesThatOneFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Wave files") + "/";
    QString question;
    // Builds a callback that records the question and gives a fixed answer. It copies agree,
    // because the parameter is gone by the time the callback runs, and refers to question, which
    // outlives it.
    auto ask = [&](bool agree) {
        return [&question, agree](const QString& text) {
            question = text;
            return agree;
        };
    };
    QStringList failures;
    auto fail = [&](const QString& text) { failures << text; };

    // Declining comes first and must leave the disk unchanged, so that the next call still starts
    // from a missing folder.
    EXPECT_EQ(PrepareOutputFolder(folder, ask(false), fail), FolderCheck::Declined);
    EXPECT_EQ(question, "The output folder '" + folder + "' not existing, Do you want create it?");
    EXPECT_FALSE(QFileInfo::exists(folder));

    EXPECT_EQ(PrepareOutputFolder(folder, ask(true), fail), FolderCheck::Ready);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(failures.isEmpty());

    // Two levels are missing here. Only the last one may be created, so the call fails even though
    // the user agreed, and "missing" must not appear either.
    const QString deep = dir.filePath("missing/parent");
    EXPECT_EQ(PrepareOutputFolder(deep, ask(true), fail), FolderCheck::CreateFailed);
    EXPECT_EQ(failures, QStringList{"The output folder '" + deep + "' can't be create, plase check options! "});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));

    failures.clear();
    // An empty path is still asked about like a missing folder, and then fails to be created.
    EXPECT_EQ(PrepareOutputFolder("", ask(true), fail), FolderCheck::CreateFailed);
    EXPECT_EQ(question, "The output folder '' not existing, Do you want create it?");
}

TEST(IsExistingFolder, OnlyFolders)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("f"));
    // Creates the file on disk, so the check below rejects an existing path that is not a folder,
    // as opposed to a missing one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(IsExistingFolder(dir.path()));
    EXPECT_FALSE(IsExistingFolder(file.fileName()));
    EXPECT_FALSE(IsExistingFolder(dir.filePath("none")));
    EXPECT_FALSE(IsExistingFolder(""));
}

} // namespace
