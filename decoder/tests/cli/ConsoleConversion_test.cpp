// The command line's arguments, its terminal face and its summary, with a recording player.
#include "cli/ConsoleConversion.h"
#include "tests/support/RunFakes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

namespace {

TEST(ConvertArguments, Usage)
{
    // A jobs value of 0 stands for "not given", which is why an explicit "--jobs 0" is refused.
    struct Case {
        QStringList arguments;
        bool ok;
        QString folder;
        OverwriteRule rule;
        QStringList inputs;
        int jobs = 0;
        bool tags = true;
    };
    // Values may follow as a separate argument or after "=", and "--" ends the options, so
    // "--overwrite.mp3" after it is an input. The refused rows cover a bad or repeated value, an
    // empty or missing folder, contradicting rules, an unknown option and no input at all.
    const std::vector<Case> cases = {
        {{"--convert", "a.mp3", "b.m3u"}, true, {}, OverwriteRule::AskOnTerminal, {"a.mp3", "b.m3u"}},
        {{"--convert", "--output-folder", "/out", "--overwrite", "a.mp3"},
         true,
         "/out",
         OverwriteRule::Overwrite,
         {"a.mp3"}},
        {{"--convert", "--output-folder=/o", "--no-overwrite", "a.mp3"}, true, "/o", OverwriteRule::Keep, {"a.mp3"}},
        {{"--convert", "--", "--overwrite.mp3"}, true, {}, OverwriteRule::AskOnTerminal, {"--overwrite.mp3"}},
        {{"--convert", "--jobs", "3", "--no-tags", "dir"}, true, {}, OverwriteRule::AskOnTerminal, {"dir"}, 3, false},
        {{"--convert", "--jobs=1", "a.mp3"}, true, {}, OverwriteRule::AskOnTerminal, {"a.mp3"}, 1},
        {{"--convert", "--jobs", "0", "a.mp3"}, false, {}, {}, {}},
        {{"--convert", "--jobs", "many", "a.mp3"}, false, {}, {}, {}},
        {{"--convert", "--jobs", "2", "--jobs", "3", "a.mp3"}, false, {}, {}, {}},
        {{"--convert"}, false, {}, {}, {}},
        {{"--convert", "--overwrite", "--no-overwrite", "a.mp3"}, false, {}, {}, {}},
        {{"--convert", "--output-folder"}, false, {}, {}, {}},
        {{"--convert", "--output-folder=", "a.mp3"}, false, {}, {}, {}},
        {{"--convert", "--output-folder", "/a", "--output-folder", "/b", "a.mp3"}, false, {}, {}, {}},
        {{"--convert", "--bogus", "a.mp3"}, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        QString error;
        const auto options = ParseConvertArguments(c.arguments, error);
        const std::string what = c.arguments.join(' ').toStdString();
        // This stops the test on a mismatch, so the fields below are read only from a result that
        // exists.
        ASSERT_EQ(options.has_value(), c.ok) << what;
        if (!options) {
            EXPECT_FALSE(error.isEmpty()) << what;
            continue;
        }
        EXPECT_EQ(options->outputFolder.value_or(QString()), c.folder) << what;
        EXPECT_EQ(options->overwrite, c.rule) << what;
        EXPECT_EQ(options->inputs, c.inputs) << what;
        EXPECT_EQ(options->jobs, c.jobs) << what;
        EXPECT_EQ(options->tags, c.tags) << what;
    }
    EXPECT_TRUE(IsConvertCommand({"--convert", "x"}));
    // The switch counts only as the first argument; after a file name it is no convert command.
    EXPECT_FALSE(IsConvertCommand({"a.mp3", "--convert"}));
    EXPECT_FALSE(IsConvertCommand({}));
}

// Every option the usage lists is parsed, with its value where it names one.
TEST(ConvertArguments, TheUsageListsWhatIsParsed)
{
    static const QRegularExpression option(R"(^\s+(?:(-\w), )?(--[\w-]+)(?: ([A-Z|-]+))?)",
                                           QRegularExpression::MultilineOption);
    int listed = 0;
    for (auto match = option.globalMatch(ConvertUsage()); match.hasNext(); ++listed) {
        const auto found = match.next();
        QStringList words{"--convert"};
        for (const QString& name : {found.captured(1), found.captured(2)}) {
            if (name.isEmpty())
                continue;
            QStringList arguments = words + QStringList{name};
            if (!found.captured(3).isEmpty())
                arguments << "1";
            if (name != "--files-from")
                arguments << (name == "-0" || name == "--null" ? QStringList{"--files-from", "l"} : QStringList{"a.mp3"});
            QString error;
            EXPECT_TRUE(ParseConvertArguments(arguments, error)) << arguments.join(' ').toStdString() << ": "
                                                                 << error.toStdString();
        }
    }
    EXPECT_EQ(listed, 11) << "the lines of the usage that name options";
}

// Plays a whole run without decoding: the fixture sends the notifications that the audio library
// would send, and the view writes into a string. Answers typed at the terminal come from another
// string.
class ConsoleTest : public ::testing::Test {
protected:
    void start(OverwriteRule rule, const std::string& answers, bool terminal)
    {
        input.str(answers);
        // A null input means that there is no terminal to ask. The last argument turns on the live
        // progress line, which most of these tests leave off to keep the output to plain lines.
        view = std::make_unique<ConsoleView>(output, terminal ? &input : nullptr, rule, false);
        view->onRunOver = [this] { ++over; };
        overwritePrompt = rule != OverwriteRule::Overwrite;
        run = std::make_unique<ConversionRun>(player, *view, errors, overwritePrompt);
        run->SetRunList(files.list());
        run->StartRun();
        // Each pass plays one file to its end, upon which the run moves to the next one or
        // finishes. A skipped file takes no pass. The last position sent is 1 of 3, yet a finished
        // file is still shown with 100%.
        while (run->IsFileRunning()) {
            run->NotifyInputState(XA_INPUT_OPENED);
            run->NotifyInputPosition(1, 3);
            run->NotifyPlayerState(XA_PLAYER_EOF);
        }
    }
    QStringList lines() const { return QString::fromStdString(output.str()).split('\n', Qt::SkipEmptyParts); }

    // Members are destroyed in reverse order: the run goes before the view, the player and the
    // error lines it was given, and the view before its streams.
    EntryFolder files{3};
    std::ostringstream output;
    std::istringstream input;
    FakePlayer player;
    ErrorLines errors;
    bool overwritePrompt = true;
    std::unique_ptr<ConsoleView> view;
    std::unique_ptr<ConversionRun> run;
    int over = 0;
};

TEST_F(ConsoleTest, OneLinePerFileWithItsOutcome)
{
    files.existingWave(1);
    start(OverwriteRule::AskOnTerminal, "", false);
    EXPECT_EQ(over, 1);
    const QStringList expected = {"File 1 of 3. 100% " + files[0].FullPath + " -> " + files[0].WaveFile + ": done",
                                  "File 2 of 3.   0% " + files[1].FullPath + " -> " + files[1].WaveFile + ": skipped",
                                  "File 3 of 3. 100% " + files[2].FullPath + " -> " + files[2].WaveFile + ": done"};
    EXPECT_EQ(lines(), expected) << "without a terminal an existing wave file is kept";
    EXPECT_EQ(EntryFolder::read(files[1].WaveFile), "old");
    // No file failed in the run itself, so the 2 failures are the number handed to TallyRun.
    EXPECT_EQ(SummaryLine(TallyRun(*run, 2), false), "2 done, 1 skipped, 2 failed.");
}

TEST_F(ConsoleTest, TheTerminalIsAskedUntilItGivesOneOfTheFiveAnswers)
{
    files.existingWave(0);
    files.existingWave(1);
    files.existingWave(2);
    // "what" is no answer, so the first file is asked about again and "y" overwrites it. "O" for
    // the second, accepted as a capital, means no to all, which also settles the third without a
    // question.
    start(OverwriteRule::AskOnTerminal, "what\ny\nO\n", true);
    const QString out = QString::fromStdString(output.str());
    const QString question = "\" exists. Overwrite? [y]es, yes to [a]ll, [n]o, n[o] to all, [c]ancel: ";
    EXPECT_EQ(out.count(question), 3) << "asked twice about a, once about b, never about c";
    EXPECT_EQ(std::vector<int>({files[0].State, files[1].State, files[2].State}),
              std::vector<int>({fsDone, fsIdle, fsIdle}));
    EXPECT_TRUE(overwritePrompt) << "the command line changes no setting";
}

TEST_F(ConsoleTest, TheEndOfTheTerminalInputCancels)
{
    files.existingWave(1);
    // The first file has no wave file yet and converts. The question about the second meets the
    // end of input and cancels, so the third is never started although nothing stands in its way.
    start(OverwriteRule::AskOnTerminal, "", true);
    EXPECT_EQ(std::vector<int>({files[0].State, files[1].State, files[2].State}),
              std::vector<int>({fsDone, fsIdle, fsIdle}));
    EXPECT_EQ(over, 1);
}

TEST_F(ConsoleTest, KeepAndOverwriteRules)
{
    files.existingWave(0);
    // The "y" is there to be ignored: under Keep no question is asked, so it can't lead to an
    // overwrite.
    start(OverwriteRule::Keep, "y\n", true);
    EXPECT_EQ(files[0].State, fsIdle);
    EXPECT_FALSE(QString::fromStdString(output.str()).contains("Overwrite?"));

    // The second run uses the same entries, so the file just left idle now has to end as done.
    start(OverwriteRule::Overwrite, "", true);
    EXPECT_EQ(files[0].State, fsDone);
}

TEST_F(ConsoleTest, AnInterruptKeepsTheWrittenFilesAndSaysSo)
{
    input.str("");
    view = std::make_unique<ConsoleView>(output, nullptr, OverwriteRule::Keep, false);
    run = std::make_unique<ConversionRun>(player, *view, errors, overwritePrompt);
    run->SetRunList(files.list());
    // The notifications are sent by hand to stop in mid-run: the first file ends, the second is
    // opened but never reaches its end.
    run->StartRun();
    run->NotifyInputState(XA_INPUT_OPENED);
    run->NotifyPlayerState(XA_PLAYER_EOF);
    run->NotifyInputState(XA_INPUT_OPENED);
    // Close follows only once CloseQuery has agreed. No deletion may be pending, or the partial
    // file would be removed.
    ASSERT_TRUE(run->CloseQuery());
    EXPECT_FALSE(run->IsDeletePending());
    run->Close();
    ASSERT_EQ(lines().size(), 2) << "none for the file never come to";
    EXPECT_TRUE(lines()[1].endsWith(": aborted"));
    // The third file was never started and is counted as skipped, while the aborted one appears
    // only in the text about partial files.
    EXPECT_EQ(SummaryLine(TallyRun(*run, 0), true),
              "1 done, 1 skipped, 0 failed. Interrupted; the files written so far are kept, '" + files[1].WaveFile
                  + "' as a partial WAV file.");
}

TEST_F(ConsoleTest, OnATerminalOneProgressLineStaysBelowTheFilesLines)
{
    // The lengths 1000, 2000 and 3000 weigh the files. After the first, 1000 of 6000 bytes are
    // done, 16.67%, which is shown cut to 16%.
    for (int i = 0; i < 3; ++i) {
        files[i].Info.FileLength = 1000 * (i + 1);
        files[i].Info.Duration = 10;
    }
    files.existingWave(2);
    input.str("y\n");
    view = std::make_unique<ConsoleView>(output, &input, OverwriteRule::AskOnTerminal, true);
    run = std::make_unique<ConversionRun>(player, *view, errors, overwritePrompt);
    // The entries must be known before the run starts, because the very first output already names
    // the total of 3.
    view->SetEntries(files.list());
    run->SetRunList(files.list());
    run->StartRun();
    run->NotifyInputState(XA_INPUT_OPENED);
    run->NotifyInputPosition(1, 2);
    run->NotifyPlayerState(XA_PLAYER_EOF);
    run->NotifyInputState(XA_INPUT_OPENED);
    run->NotifyPlayerState(XA_PLAYER_EOF); // c is asked about, then started
    run->NotifyInputState(XA_INPUT_OPENED);
    run->NotifyPlayerState(XA_PLAYER_EOF);
    view->EndProgress();
    const QString out = QString::fromStdString(output.str());
    // "\r" moves the cursor to the start of the line and "\033[K" erases from there to its end, so
    // a shorter text leaves nothing of a longer one behind.
    EXPECT_TRUE(out.startsWith("\rFiles 0 of 3 done, 0%\033[K")) << out.toStdString();
    // Each file's line replaces the progress line, which comes back below it.
    EXPECT_TRUE(out.contains("\r\033[KFile 1 of 3. 100% " + files[0].FullPath + " -> " + files[0].WaveFile
                             + ": done\n\rFiles 1 of 3 done, 16%"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("\r\033[K\"" + files[2].WaveFile + "\" exists. Overwrite?"))
        << "the question gets a clean line";
    EXPECT_TRUE(out.contains("Files 3 of 3 done, 100%"));
    EXPECT_TRUE(out.endsWith("\r\033[K")) << "no progress line is left at the end";
}

} // namespace
