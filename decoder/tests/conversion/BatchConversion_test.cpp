// The conversion use case over recording players: what it plans, how many players it makes, and
// the one result it ends with.
#include "conversion/BatchConversion.h"

#include "tests/support/RunFakes.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

class BatchTest : public ::testing::Test {
protected:
    // A conversion of the folder's entries (none selected) with `request`'s other fields.
    BatchConversion& make(ConversionRequest request = {})
    {
        conversion.reset();
        made.clear();
        for (TFileParam* entry : files.list())
            request.rows.push_back({entry, false});
        conversion = std::make_unique<BatchConversion>(
            request,
            [this] {
                auto player = std::make_unique<FakePlayer>();
                made.push_back(player.get());
                return player;
            },
            view, report, overwritePrompt);
        return *conversion;
    }

    EntryFolder files{3};
    FakeView view;
    ErrorLines report;
    bool overwritePrompt = false;
    std::vector<FakePlayer*> made; // owned by the conversion
    std::unique_ptr<BatchConversion> conversion;
};

TEST_F(BatchTest, APlanThatComesToNothingEndsAtOnceWithoutAPlayer)
{
    struct Case {
        const char* what;
        QString folder; // relative to the entries' folder; empty: beside the sources
        bool agree;
        bool readable;
        PlanOutcome outcome;
        int questions;
        QStringList failures;
    };
    const QString root = files.dir.path() + "/";
    const Case cases[] = {
        {"nothing readable", "", true, false, PlanOutcome::Empty, 0, {}},
        {"the folder declined", "new", false, true, PlanOutcome::FolderDeclined, 1, {}},
        {"its parent missing",
         "missing/new",
         true,
         true,
         PlanOutcome::FolderFailed,
         1,
         {"The output folder '" + root + "missing/new' can't be create, plase check options! "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view = FakeView();
        view.createFolder = c.agree;
        for (const auto& entry : files.entries)
            entry->Status = c.readable ? 0 : 3;
        ConversionRequest request;
        if (!c.folder.isEmpty())
            request.outputFolder = root + c.folder;
        make(request).Start();
        EXPECT_TRUE(made.empty());
        EXPECT_EQ(view.conversionsOver, 1);
        EXPECT_EQ(view.lastResult.plan, c.outcome);
        EXPECT_EQ(view.lastResult.startedCount, 0);
        EXPECT_EQ(view.folderQuestions.size(), c.questions);
        EXPECT_EQ(view.folderFailures, c.failures);
        EXPECT_FALSE(QFileInfo::exists(root + "new"));
    }
}

TEST_F(BatchTest, FilesFoundBelowAFolderKeepTheirPlaceBelowTheOutputFolder)
{
    const QString out = files.dir.filePath("out");
    EntryFolder::write(files.dir.filePath("taken"), "a file where a folder should be");
    ConversionRequest request;
    request.outputFolder = out + "/";
    request.subfolders = {"Album/Disc 2/", QString(), "../taken/"};
    request.leftOut = {{"x", "Not MPEG audio, left out: x", 0}};
    request.jobs = 3;
    view.createFolder = true;
    BatchConversion& conversion = make(request);
    ASSERT_TRUE(conversion.Plan());
    EXPECT_EQ(view.folderQuestions.size(), 1) << "the output folder was missing";
    EXPECT_EQ(files[0].WaveFile, out + "/Album/Disc 2/a.WAV");
    EXPECT_TRUE(QFileInfo(out + "/Album/Disc 2").isDir());
    EXPECT_EQ(files[1].WaveFile, out + "/b.WAV");

    conversion.Start();
    ASSERT_EQ(made.size(), 2u) << "a player a file of the run";
    for (FakePlayer* player : made)
        player->PlayToEnd();
    EXPECT_EQ(view.closesScheduled, 1);
    conversion.Finish();
    conversion.Close();
    for (FakePlayer* player : made)
        player->NotifyOutputState(XA_OUTPUT_CLOSED);
    ASSERT_EQ(view.conversionsOver, 1);
    const ConversionResult& result = view.lastResult;
    QStringList leftOut;
    for (const LeftOut& input : result.leftOut)
        leftOut << QString::number(input.before) + " " + input.line;
    EXPECT_EQ(leftOut, QStringList({"0 Not MPEG audio, left out: x",
                                    "2 Can't create the folder '" + out + "/../taken/', left out: " + files[2].FullPath}));
    EXPECT_EQ(result.files.size(), 2u);
    EXPECT_EQ(result.Count(FileRecord::Done), 2);
}

TEST_F(BatchTest, TheResultHasARecordForEveryFileOfTheRunInRowOrder)
{
    files.existingWave(1);
    overwritePrompt = true;
    view.overwriteReplies = {msgbox::mrNo};
    ConversionRequest request;
    request.jobs = 2;
    request.options.verifyOutputs = true;
    request.options.closeWhenOver = true;
    const AcceptingCheck check;
    request.options.check = &check;
    make(request).Start();
    ASSERT_EQ(made.size(), 2u);
    made[1]->NotifyError("Cannot decode \"c\" after 0:01.50: junk."); // c, on the second player
    made[0]->NotifyInputState(XA_INPUT_OPENED);
    made[0]->NotifyInputDecoded(88200, 4);
    made[0]->NotifyPlayerState(XA_PLAYER_EOF);
    made[0]->NotifyOutputState(XA_OUTPUT_CLOSED); // a checked
    EXPECT_EQ(view.conversionsOver, 0) << "not before the library has closed the outputs";
    for (FakePlayer* player : made)
        player->NotifyOutputState(XA_OUTPUT_CLOSED);
    ASSERT_EQ(view.conversionsOver, 1);

    const ConversionResult& result = view.lastResult;
    ASSERT_EQ(result.files.size(), 3u);
    const FileRecord& a = result.files[0];
    EXPECT_EQ(std::tuple(a.input, a.output, a.status, a.reason, a.seconds),
              std::tuple(files[0].FullPath, files[0].WaveFile, FileRecord::Done, QString(), 2.0));
    EXPECT_EQ(result.files[1].status, FileRecord::Skipped);
    EXPECT_EQ(result.files[2].status, FileRecord::Failed);
    EXPECT_EQ(result.files[2].reason,
              "decoder error : " + files[2].FullPath + " (Cannot decode \"c\" after 0:01.50: junk)");
    EXPECT_EQ(result.secondsWritten, 2.0);
    EXPECT_EQ(result.startedCount, 2);
    EXPECT_EQ(result.doneCount, 1);
    EXPECT_FALSE(result.interrupted);
}

TEST_F(BatchTest, JobsAreLoweredToWhatHelps)
{
    // A player a job, never more than files (that bound is not told) nor than a core may have.
    const int cores = QThread::idealThreadCount();
    const int coresMayHave = JobsPerCore * cores;
    for (const auto& [asked, players] :
         {std::pair{0, std::min(cores, 3)}, std::pair{2, 2}, std::pair{100000, std::min(3, coresMayHave)}}) {
        view = FakeView();
        ConversionRequest request;
        request.jobs = asked;
        make(request).Start();
        EXPECT_EQ(made.size(), size_t(players)) << asked;
        EXPECT_EQ(view.jobsLimited.empty(), asked <= coresMayHave || coresMayHave >= 3) << asked;
    }

    struct Limit {
        int asked;
        int64_t files;
        int cores;
        int64_t freeFiles;
        int jobs;
        JobLimit::Bound bound;
    };
    for (const Limit& l : {Limit{4, 100, 8, 1000, 4, JobLimit::Asked}, Limit{1000, 300, 8, 1000, 16, JobLimit::Cores},
                           Limit{1000, 10, 8, 1000, 10, JobLimit::Files},
                           Limit{1000, 300, 8, 16 + 3 * 5 + 2, 5, JobLimit::OpenFiles},
                           Limit{8, 300, 8, 3, 1, JobLimit::OpenFiles}, Limit{0, 0, 0, 0, 1, JobLimit::Asked}}) {
        const JobLimit limit = LimitJobs(l.asked, l.files, l.cores, l.freeFiles, 64);
        EXPECT_EQ(limit.jobs, l.jobs) << l.asked << " " << l.files << " " << l.freeFiles;
        EXPECT_EQ(limit.bound, l.bound) << l.asked << " " << l.files << " " << l.freeFiles;
    }
}

} // namespace
