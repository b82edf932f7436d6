// The Convert command from the main window: collection, output folder, the run with the real
// library, the rows' State column, the error report, the completion sound and the output folder.
#include "audio/AudioOutput.h"
#include "conversion/CompletionSound.h"
#include "forms/ConvProc.h"
#include "forms/MsgDisp.h"
#include "forms/config.h"
#include "forms/widgets/DirLabel.h"
#include "testing/MonitorRecorder.h"
#include "testing/WaveCheck.h"
#include "tests/forms/AbortWhileDecoding.h"
#include "tests/forms/MainWindowFixture.h"
#include "xaudio/XaudioPlayer.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the Convert command in the started program with the real library. SetUp switches off the
// overwrite question, the output folder and the sound, so that a plain run asks nothing, writes
// beside the sources and stays silent; a test switches on what it is about.
class ConvertTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base class starts the program, and the settings are changed only after that.
        MainWindowTest::SetUp();
        Config->OverwritePrompt = false;
        Config->SpecifyOutputFolder = false;
        Config->PlaySound = false;
    }
    // Adds `count` one-second MP3 files and an unreadable one at `unreadableRow` (none when -1).
    QStringList addRows(int count, int unreadableRow = -1)
    {
        // The unreadable file comes on top of `count` and pushes later rows down: addRows(2, 1)
        // gives song0.mp3, notaudio.mp3 and song1.mp3 in rows 0 to 2.
        QStringList paths = someMp3s(count);
        if (unreadableRow >= 0)
            paths.insert(unreadableRow, testFiles.text(u"notaudio.mp3"_s, QByteArray(5000, 'z')));
        MainForm->AddFiles(paths);
        // Unreadable files get a row as well, so an index in the returned list is also the row
        // number.
        EXPECT_EQ(files().Count(), paths.size());
        return paths;
    }
    static QString stateText(int row) { return view()->topLevelItem(row)->text(ColState); }
    static QStringList stateTexts()
    {
        QStringList texts;
        for (int row = 0; row < files().Count(); ++row)
            texts << stateText(row);
        return texts;
    }
    // Where a run without an output folder writes: the same folder, with only the last suffix
    // replaced, so song0.mp3 becomes song0.WAV and a.b.mp3 would become a.b.WAV.
    static QString waveOf(const QString& mp3)
    {
        return QFileInfo(mp3).dir().filePath(QFileInfo(mp3).completeBaseName() + ".WAV");
    }
    // The command's handler runs inside trigger(), so tests read the results right after it.
    // Whatever should happen during the run, such as an answer, an abort or a closed report, has
    // to be arranged before the call.
    static void convert() { MainForm->ConvMP3Action->trigger(); }

    // What the error report showed when it came up; it is closed with OK (or the close box).
    struct ReportSeen {
        // Counts the polls that found the report open. Each such poll closes it at once, so this
        // equals the number of times it was shown.
        int times = 0;
        QString caption;
        QStringList lines;
    };
    // Call this before convert(), since the report is modal and would hold up the run until
    // someone closed it. The timer goes on polling, so one call covers all later runs of the test.
    void watchReport(bool tickDontShow = false, bool closeBox = false)
    {
        // Shared between the fixture and the timer's lambda, so the record exists as long as
        // either of them uses it.
        auto seen = std::make_shared<ReportSeen>();
        reportSeen = seen;
        auto* poll = new QTimer(MainForm);
        QObject::connect(poll, &QTimer::timeout, MainForm, [seen, tickDontShow, closeBox] {
            // The timer ticks during the whole run, also while other windows are in front; only
            // the report itself, visible and modal, is acted on.
            if (QApplication::activeModalWidget() != DispForm || !DispForm->isVisible())
                return;
            ++seen->times;
            seen->caption = DispForm->windowTitle();
            seen->lines = DispForm->MessageMemo->toPlainText().split(u'\n', Qt::SkipEmptyParts);
            // Set before closing, because closing is what carries the box over into the setting.
            DispForm->chkPromptOption->setChecked(tickDontShow);
            if (closeBox)
                DispForm->close();
            else
                DispForm->Button1->click();
        });
        poll->start(5);
    }

    ShellRecorder shellCalls;
    std::shared_ptr<ReportSeen> reportSeen;
};

TEST_F(ConvertTest, AnEmptyListAsksForFilesFirst)
{
    convert();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0],
              (msgbox::Request{u"Add MP3 file first, Please."_s, u"Information"_s, msgbox::Icon::None, msgbox::Buttons::Ok}));
}

TEST_F(ConvertTest, WithoutASelectionEveryReadableRowIsConvertedBesideItsSource)
{
    const QStringList paths = addRows(2, 1);
    convert();
    // The unreadable row stays blank and doesn't read "Error": it is passed over, not tried.
    EXPECT_EQ(stateTexts(), QStringList({u"Done"_s, u""_s, u"Done"_s}));
    EXPECT_TRUE(WaveCheck::Of(waveOf(paths[0])).sizesAgree());
    EXPECT_TRUE(WaveCheck::Of(waveOf(paths[2])).sizesAgree());
    EXPECT_FALSE(QFileInfo::exists(waveOf(paths[1])));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(shellCalls.opened.empty()) << "no output folder to open";
}

TEST_F(ConvertTest, ASelectionConvertsOnlyItsRowsInRowOrder)
{
    const QStringList paths = addRows(4);
    // Selected from the bottom up on purpose, so that a run in the order of selection would give
    // row 3 before row 1.
    selectOnly({3, 1});
    QStringList started;
    // Notes the source path at each input notification. Comparing the whole list checks the order
    // and also that no other row was started.
    QObject::connect(ConvForm->XaudioPlayer, &TXaudioPlayer::OnNotifyInputState, ConvForm,
                     [&] { started << ConvForm->dirlabelSource->path(); });
    convert();
    EXPECT_EQ(started, QStringList({paths[1], paths[3]}));
    EXPECT_EQ(stateTexts(), QStringList({u""_s, u"Done"_s, u""_s, u"Done"_s}));
    EXPECT_FALSE(QFileInfo::exists(waveOf(paths[0])));
}

TEST_F(ConvertTest, ChosenRowsThatAreAllUnreadableStartNothing)
{
    // Gives the unreadable file in row 0 and a readable one in row 1. If an unusable selection
    // were treated as no selection, row 1 would be converted.
    addRows(1, 0);
    selectOnly({0});
    QObject::connect(ConvForm->XaudioPlayer, &TXaudioPlayer::OnNotifyInputState, ConvForm,
                     [] { ADD_FAILURE() << "a file was started"; });
    convert();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(ConvForm->isVisible());
    EXPECT_EQ(stateTexts(), QStringList({u""_s, u""_s}));
}

TEST_F(ConvertTest, TheConfigurationComesFirstWhenAsked)
{
    addRows(1);
    Config->PromptCheckOption = true;
    bool configShown = false;
    // Fires inside the modal loop that the configuration window opens during convert(); arranged
    // any later, it would come too late to close it.
    QTimer::singleShot(0, [&] {
        configShown = QApplication::activeModalWidget() == ConfigForm;
        QApplication::activeModalWidget()->close(); // cancelled: the run goes on all the same
    });
    convert();
    EXPECT_TRUE(configShown);
    EXPECT_EQ(stateTexts(), QStringList{u"Done"_s});
}

TEST_F(ConvertTest, AMissingOutputFolderIsCreatedOnRequestAndOpenedAfterTheRun)
{
    const QStringList paths = addRows(2);
    Config->SpecifyOutputFolder = true;
    Config->OutputFolder = testFiles.folder() + u"Wave files/"_s;
    boxes.answers = {msgbox::mrCancel};
    convert();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0],
              (msgbox::Request{"The output folder '" + Config->OutputFolder + "' not existing, Do you want create it?",
                               u"Confirmation"_s, msgbox::Icon::Question, msgbox::Buttons::OkCancel}));
    EXPECT_FALSE(QFileInfo::exists(Config->OutputFolder));
    EXPECT_EQ(stateTexts(), QStringList({u""_s, u""_s}));

    boxes.answers = {msgbox::mrOk};
    convert();
    EXPECT_EQ(stateTexts(), QStringList({u"Done"_s, u"Done"_s}));
    EXPECT_TRUE(WaveCheck::Of(Config->OutputFolder + u"song0.WAV"_s).sizesAgree());
    EXPECT_FALSE(QFileInfo::exists(waveOf(paths[0])));
    ASSERT_EQ(shellCalls.opened.size(), 1u);
    EXPECT_EQ(QFileInfo(shellCalls.opened[0].toLocalFile()).canonicalFilePath(),
              QFileInfo(Config->OutputFolder).canonicalFilePath());

    Config->SpecifyOutputFolder = false;
    convert();
    EXPECT_TRUE(WaveCheck::Of(waveOf(paths[0])).sizesAgree()) << "beside the source again";
}

TEST_F(ConvertTest, AnOutputFolderWhoseParentIsMissingCantBeCreated)
{
    addRows(1);
    Config->SpecifyOutputFolder = true;
    Config->OutputFolder = testFiles.folder() + u"missing/Wave files/"_s;
    boxes.answers = {msgbox::mrOk};
    convert();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1],
              (msgbox::Request{"The output folder '" + Config->OutputFolder + "' can't be create, plase check options! ",
                               u"Error"_s, msgbox::Icon::Error, msgbox::Buttons::Ok}));
    EXPECT_EQ(stateTexts(), QStringList{u""_s});
    EXPECT_FALSE(QFileInfo::exists(testFiles.folder() + u"missing"_s));
}

TEST_F(ConvertTest, OneFailureShowsTheReportWithTheCountOne)
{
    const QStringList paths = addRows(3);
    const QString locked = waveOf(paths[1]);
    // A folder with the name of the WAV file makes creating that file fail, which gives a
    // dependable failure for just this row. The other tests with failures use the same means.
    QDir().mkdir(locked);
    watchReport();
    convert();
    // A failure doesn't end the run: row 2 is still converted after row 1.
    EXPECT_EQ(stateTexts(), QStringList({u"Done"_s, u"Error"_s, u"Done"_s}));
    EXPECT_EQ(reportSeen->times, 1);
    EXPECT_EQ(reportSeen->caption, u"1 Error(s) occured during conversion session."_s);
    EXPECT_EQ(reportSeen->lines,
              QStringList{" '" + locked
                          + "' can not be create, please checks whether the file in uses by other applications!"});
    EXPECT_EQ(DispForm->ErrorCount(), 0) << "emptied after it was shown";
    EXPECT_TRUE(Config->ShowErrorMessage);
}

// A wave file that can't be finished when its output closes (its tags no longer fit under the
// file-size limit) is not put in place, and its row doesn't say Done.
TEST_F(ConvertTest, AWaveFileThatCantBeFinishedAtItsCloseIsAnErrorAndNothingIsPutInPlace)
{
    const QString tagged = testFiles.mp3(u"tagged.mp3"_s, {u"-b"_s, u"128"_s, u"--tt"_s, u"A title"_s}, 1.0);
    MainForm->AddFiles({tagged});
    convert();
    ASSERT_EQ(stateTexts(), QStringList{u"Done"_s});
    const WaveCheck whole = WaveCheck::Of(waveOf(tagged));
    ASSERT_FALSE(whole.info.isEmpty()) << "the tags follow the samples";
    ASSERT_TRUE(QFile::remove(waveOf(tagged)));

    // Room for the header and the samples, not for the tags after them.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = rlim_t(whole.dataOffset + whole.dataSize);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    watchReport();
    convert();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(stateTexts(), QStringList{u"Error"_s});
    EXPECT_FALSE(QFileInfo::exists(waveOf(tagged)));
    EXPECT_FALSE(QFileInfo::exists(waveOf(tagged) + u".part"_s));
    ASSERT_EQ(reportSeen->lines.size(), 1);
    EXPECT_TRUE(reportSeen->lines[0].startsWith("decoder error : " + tagged + " (")) << reportSeen->lines[0].toStdString();
}

TEST_F(ConvertTest, ARunWithoutFailuresShowsNoReportEvenAfterUnshownOnes)
{
    const QStringList paths = addRows(2);
    QDir().mkdir(waveOf(paths[0]));
    watchReport(true, true); // "Don't show" ticked, closed with the close box
    convert();
    EXPECT_EQ(reportSeen->times, 1);
    EXPECT_FALSE(Config->ShowErrorMessage);
    convert(); // fails again, unshown
    EXPECT_EQ(reportSeen->times, 1);
    // 1 and not 2: the first run's error was emptied after it was shown, and this one stays
    // because no report came up.
    EXPECT_EQ(DispForm->ErrorCount(), 1);

    // Reports are allowed again, so an error left over from the previous run would now be seen if
    // it weren't emptied.
    Config->ShowErrorMessage = true;
    QDir().rmdir(waveOf(paths[0]));
    convert();
    EXPECT_EQ(reportSeen->times, 1);
    EXPECT_EQ(stateTexts(), QStringList({u"Done"_s, u"Done"_s}));
    EXPECT_EQ(DispForm->ErrorCount(), 0) << "the run started by emptying the report";
}

TEST_F(ConvertTest, AbortThenYesLeavesAbortAndErrorInTheRows)
{
    const QStringList paths = addRows(1);
    const QString failing = testFiles.mp3(u"failing.mp3"_s, {u"-b"_s, u"128"_s}, 0.5);
    const QString longer = testFiles.mp3(u"longer.mp3"_s, {u"-b"_s, u"128"_s}, 30.0);
    MainForm->AddFiles({failing, longer});
    QDir().mkdir(waveOf(failing));
    const auto abort = AbortWhileDecoding(*ConvForm, longer);
    boxes.answers = {msgbox::mrYes};
    watchReport();
    convert();
    EXPECT_EQ(stateTexts(), QStringList({u"Abort"_s, u"Error"_s, u"Abort"_s}));
    EXPECT_FALSE(QFileInfo::exists(waveOf(paths[0])));
    EXPECT_FALSE(QFileInfo::exists(waveOf(longer)));
    EXPECT_EQ(reportSeen->times, 1) << "the failure of the middle row";
}

TEST_F(ConvertTest, NoCompletionSoundWhenSwitchedOffAfterAFailedRunOrAfterAnAbort)
{
    const auto playing = [] { return qApp->findChildren<AudioOutput*>().size(); };
    const QStringList paths = addRows(1);
    convert();
    EXPECT_EQ(stateTexts(), QStringList{u"Done"_s});
    EXPECT_EQ(playing(), 0) << "switched off";

    Config->PlaySound = true;
    QFile::remove(waveOf(paths[0]));
    QDir().mkdir(waveOf(paths[0]));
    watchReport();
    convert();
    EXPECT_EQ(stateTexts(), QStringList{u"Error"_s});
    EXPECT_EQ(playing(), 0) << "nothing was done";

    QDir().rmdir(waveOf(paths[0]));
    const QString longer = testFiles.mp3(u"longer.mp3"_s, {u"-b"_s, u"128"_s}, 30.0);
    MainForm->AddFiles({longer});
    const auto abort = AbortWhileDecoding(*ConvForm, longer);
    boxes.answers = {msgbox::mrNo};
    convert();
    EXPECT_EQ(stateTexts(), QStringList({u"Done"_s, u"Abort"_s}));
    EXPECT_EQ(playing(), 0) << "aborted, though a file was done";
}

class CompletionSoundTest : public ConvertTest {
protected:
    void SetUp() override
    {
        ConvertTest::SetUp();
        // Recording begins before the test body, so the sound can't be missed. If it can't start,
        // the fatal failure in SetUp keeps the body from running.
        ASSERT_TRUE(recorder.start());
    }
    MonitorRecorder recorder;
};

TEST_F(CompletionSoundTest, IsHeardAfterARunThatFinishedAFile)
{
    ASSERT_TRUE(QFileInfo::exists(CompletionSoundPath()));
    addRows(1);
    Config->PlaySound = true;
    convert();
    EXPECT_EQ(stateTexts(), QStringList{u"Done"_s});
    // Still there after convert() has returned, so the sound plays on without holding up the
    // command.
    EXPECT_EQ(qApp->findChildren<AudioOutput*>().size(), 1) << "playing";
    // Waits for the tone before stopping; stopping right after the run could cut the recording
    // before the sound has reached it.
    EXPECT_TRUE(recorder.waitForTone(784, 100, 0.1)) << "however late it is heard";
    EXPECT_GE(toneMilliseconds(recorder.stop(), 784, 0.1), 100);
}

TEST(CompletionSound, WithoutAnAudioDeviceNothingIsHeardOrSaid)
{
    // Before Qt Multimedia first looks for devices in this process.
    QTemporaryDir dir;
    qputenv("PULSE_SERVER", ("unix:" + dir.filePath("no-server")).toUtf8());
    MessageBoxRecorder boxes;
    EXPECT_NO_THROW(PlayCompletionSound());
    // Whatever it tried has ended once no output of it is left.
    EXPECT_TRUE(QTest::qWaitFor([] { return qApp->findChildren<AudioOutput*>().isEmpty(); }, 10000));
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
