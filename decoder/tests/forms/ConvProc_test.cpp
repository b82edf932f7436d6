// The conversion window with the real decoding library, on real MP3 files made for each test.
#include "forms/ConvProc.h"

#include "tests/forms/AbortWhileDecoding.h"

#include "desktop/Forms.h"
#include "forms/OverwriteConfirm.h"
#include "forms/widgets/DirLabel.h"
#include "testing/MpegTestFiles.h"
#include "testing/WaveCheck.h"
#include "tests/support/RunFakes.h"
#include "ui/MessageBox.h"
#include "xaudio/XaudioPlayer.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Answers the overwrite question in place of a person, in the order given.
class OverwriteAnswers : public QObject {
public:
    // Watches the question window from outside, so the program's own code shows it and reads the
    // result as it would with a person.
    explicit OverwriteAnswers(TConfirmOvwrtForm& form)
        : form(form)
    {
        form.installEventFilter(this);
    }

    struct Answer {
        int result;
        bool alwaysOverwrite = false;
    };
    // Used from the front, one for each question; entries left over stay for the next run.
    std::deque<Answer> answers;
    QStringList asked; // the file texts shown

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The event arrives while the window is still being shown. The zero timer delays the click
        // until the event loop runs again, when the window can take it.
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, &form, [this] { answer(); });
        // The window still has to handle the event itself.
        return false;
    }

private:
    void answer()
    {
        asked << form.stxtFileName->text();
        // A question no test expected is answered with Cancel, which ends the run instead of
        // leaving the window open for good.
        const Answer next = answers.empty() ? Answer{msgbox::mrCancel} : answers.front();
        if (!answers.empty())
            answers.pop_front();
        // Set before the click, because the click closes the question and its state is read with
        // the answer.
        form.chkbAlwaysOverwrite->setChecked(next.alwaysOverwrite);
        const std::map<int, QPushButton*> buttons = {{msgbox::mrYes, form.btnYes},
                                                     {msgbox::mrYesToAll, form.btnYestoAll},
                                                     {msgbox::mrNo, form.btnNo},
                                                     {msgbox::mrNoToAll, form.btnNotoAll},
                                                     {msgbox::mrCancel, form.btnCancel}};
        // at() throws for a result that has no button, so a wrong entry in a test is noticed.
        buttons.at(next.result)->click();
    }

    TConfirmOvwrtForm& form;
};

// The number of sample frames that mpg123 -w writes for the file.
qint64 ReferenceFrames(const QString& mp3, const QString& folder)
{
    // One file name serves each call, so a reference is overwritten by the next one. Its frames
    // are counted before that.
    const QString reference = folder + "reference.wav";
    QProcess mpg123;
    // A second decoder gives the expected length, since the encoder's padding makes it hard to
    // derive from the duration asked for. The program has to be installed where the test runs.
    mpg123.start("mpg123", {"-q", "-w", reference, mp3});
    EXPECT_TRUE(mpg123.waitForFinished(60000));
    return WaveCheck::Of(reference).frames();
}

// Runs the real window with both kinds of question answered by the test: the overwrite window
// through `overwrite`, message boxes through `abortAnswer`. A test adds entries, sets the answers,
// calls convert() and then looks at states, report and files.
class ConvFormTest : public ::testing::Test {
protected:
    ConvFormTest()
    {
        // The conversion window asks through this global pointer, so it has to be set before a run
        // starts.
        ConfirmOvwrtForm = &confirm;
        // Each message box gets the same answer. `abortAnswer` is read when the box comes up, so
        // it can still change during a run.
        msgbox::setAnswerer([this](const msgbox::Request& request) {
            boxes << request.caption + ": " + request.text;
            return abortAnswer;
        });
    }
    ~ConvFormTest() override
    {
        // Both point into this object and have to be cleared before its members are destroyed.
        msgbox::setAnswerer({});
        ConfirmOvwrtForm = nullptr;
    }

    // An entry for the MP3 file, its wave file in `waveFolder` (beside it when empty).
    TFileParam& add(const QString& mp3, const QString& waveFolder = {})
    {
        auto entry = std::make_unique<TFileParam>();
        entry->FullPath = mp3;
        entry->FileName = QFileInfo(mp3).fileName();
        const QString base = QFileInfo(mp3).completeBaseName() + ".WAV";
        // The folder is joined to the name as it stands, so `waveFolder` must end with a slash.
        // For "take.mp3" and "out/" this gives "out/take.WAV".
        entry->WaveFile = waveFolder.isEmpty() ? QFileInfo(mp3).dir().filePath(base) : waveFolder + base;
        // Taken before the entry is added, so the first one gets 0.
        entry->Index = int(entries.size());
        entries.push_back(std::move(entry));
        // The entry lives on the heap, so the reference stays valid when later calls make the
        // vector grow.
        return *entries.back();
    }
    // The pointers are borrowed: `entries` keeps ownership and must not lose an element while a
    // run uses them.
    std::vector<TFileParam*> list() const
    {
        std::vector<TFileParam*> all;
        for (const auto& entry : entries)
            all.push_back(entry.get());
        return all;
    }
    std::vector<int> states() const
    {
        std::vector<int> all;
        for (const auto& entry : entries)
            all.push_back(entry->State);
        return all;
    }
    // Runs the conversion of the added entries and returns when it has ended. It may be called
    // again in one test; the report then holds the new run's lines alone, while `overwrite.asked`,
    // `boxes` and `rowStates` go on growing.
    const ConversionRun& convert()
    {
        // Execute returns after the run, so a run that hangs would block the test. After a minute
        // this timer fails the test and closes the window, and No answers the abort question so
        // that it really ends.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &form, [this] {
            ADD_FAILURE() << "the run did not end";
            abortAnswer = msgbox::mrNo;
            form.close();
        });
        watchdog.start(60000);
        // Set on each call, before the run, to collect the rows the window asks to have redrawn.
        form.ShowRowState = [this](const TFileParam& entry) {
            rowStates << entry.FileName + "=" + StateTexts[size_t(entry.State)];
        };
        return form.Execute(list(), report, overwritePrompt);
    }
    MpegTestFiles files;
    TConfirmOvwrtForm confirm;
    // Has to follow `confirm`, since its constructor already installs the filter on that window.
    OverwriteAnswers overwrite{confirm};
    TConvForm form;
    ErrorLines report;
    bool overwritePrompt = true;
    // Cancel lets the run go on, so a question that comes up unexpectedly shows in `boxes` without
    // changing the files.
    int abortAnswer = msgbox::mrCancel;
    QStringList boxes;
    QStringList rowStates;
    std::vector<std::unique_ptr<TFileParam>> entries;
};

TEST_F(ConvFormTest, TheWindowAsCreated)
{
    EXPECT_EQ(form.windowTitle(), "Brisko");
    EXPECT_EQ(form.StateLabel->text(), "Converting in progress");
    EXPECT_TRUE(form.StateLabel->font().bold());
    EXPECT_EQ(form.STxtFileNumber->text(), "File 1 of 1.");
    EXPECT_EQ(form.ProgressBar->minimum(), 0);
    // The bar counts to 400, so a full bar after a run reads 400 and not 100.
    EXPECT_EQ(form.ProgressBar->maximum(), 400);
    EXPECT_EQ(form.Button1->text(), "&Abort");
    EXPECT_EQ(form.CloseTimer->interval(), 200);
    EXPECT_FALSE(form.CloseTimer->isActive());
    EXPECT_EQ(form.XaudioPlayer->Priority(), 2);
    EXPECT_TRUE(boxes.isEmpty()) << "the library loaded";
}

TEST_F(ConvFormTest, ConvertsEveryFileToAWaveFileOfItsLength)
{
    const QString stereo = files.mp3("stereo.mp3", {"-b", "128"}, 1.0);
    // One channel at 22050 Hz right after stereo at 44100 Hz shows that the format is taken from
    // each file and not kept from the one before.
    const QString mono = files.mp3("mono.mp3", {"-m", "m", "--resample", "22.05", "-b", "64"}, 1.5);
    add(stereo);
    add(mono);
    const ConversionRun& run = convert();

    EXPECT_EQ(states(), std::vector<int>({fsDone, fsDone}));
    EXPECT_EQ(run.GetDoneCount(), 2);
    EXPECT_FALSE(run.IsAborted());
    EXPECT_TRUE(report.lines.isEmpty()) << report.lines.join("\n").toStdString();
    // In the order of `entries`, since the loop uses one index for both.
    const std::vector<std::tuple<QString, int, int>> formats = {{stereo, 44100, 2}, {mono, 22050, 1}};
    for (size_t i = 0; i < formats.size(); ++i) {
        const auto& [mp3, rate, channels] = formats[i];
        const WaveCheck wave = WaveCheck::Of(entries[i]->WaveFile);
        // The sizes stored in the header must match the file, which holds only if they were
        // written again after the last sample.
        EXPECT_TRUE(wave.sizesAgree()) << mp3.toStdString();
        EXPECT_EQ(wave.formatTag, 1);
        EXPECT_EQ(wave.bits, 16);
        EXPECT_EQ(wave.sampleRate, rate);
        EXPECT_EQ(wave.channels, channels);
        EXPECT_EQ(wave.frames(), ReferenceFrames(mp3, files.folder())) << mp3.toStdString();
    }
    // The window keeps showing the last file after it has closed.
    EXPECT_EQ(form.STxtFileNumber->text(), "File 2 of 2.");
    EXPECT_EQ(form.dirlabelSource->path(), mono);
    EXPECT_EQ(form.dirlabelDest->path(), entries[1]->WaveFile);
    EXPECT_EQ(form.ProgressBar->value(), 400);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.isEmpty()) << "a finished run closes without a question";
}

TEST_F(ConvFormTest, TheWaveFilesCarryTheSourcesTags)
{
    const QString tagged = files.mp3("tagged.mp3", {"-b", "128", "--add-id3v2", "--tt", "A title", "--ta", "An artist",
                                                    "--tn", "5", "--tg", "Blues"});
    add(tagged);
    convert();
    EXPECT_EQ(states(), std::vector<int>({fsDone}));
    const WaveCheck wave = WaveCheck::Of(entries[0]->WaveFile);
    EXPECT_TRUE(wave.sizesAgree());
    // The tags lie in a chunk of their own, so the number of frames must not change.
    EXPECT_EQ(wave.frames(), ReferenceFrames(tagged, files.folder()));
    EXPECT_EQ(wave.info.value("INAM"), "A title");
    EXPECT_EQ(wave.info.value("IART"), "An artist");
    EXPECT_EQ(wave.info.value("ITRK"), "5");
    EXPECT_EQ(wave.info.value("IGNR"), "Blues");
}

TEST_F(ConvFormTest, AnotherPlayerComponentGoingLeavesTheWindowsOneWorking)
{
    // The program has two, the playback window's and this one's.
    {
        TXaudioPlayer other;
        // A repeated Init and then the end of this object must not take the library away from the
        // window's player, which was set up earlier. The inner scope makes the object go before
        // the run.
        other.Init();
        other.Init();
    }
    add(files.mp3("a.mp3", {"-b", "128"}, 0.5));
    convert();
    EXPECT_EQ(states(), std::vector<int>{fsDone});
}

TEST_F(ConvFormTest, TwoSourcesWithOneNameMeetInTheOutputFolder)
{
    const QString out = files.folder() + "out/";
    QDir().mkpath(out);
    const TFileParam& first = add(files.mp3("first/take.mp3", {"-b", "128"}, 1.0), out);
    const TFileParam& second = add(files.mp3("second/take.mp3", {"-b", "128"}, 2.0), out);
    // Both names lead to out/take.WAV; without that the rest of the test would show nothing.
    ASSERT_EQ(entries[0]->WaveFile, entries[1]->WaveFile);
    // The second never writes over the first one's wave file, whatever is answered.
    const QString line = " '" + out + "take.WAV' is the wave file of '" + first.FullPath + "' in this run, '"
                       + second.FullPath + "' can not be converted to it!";

    convert();
    EXPECT_TRUE(overwrite.asked.isEmpty());
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsError}));
    EXPECT_EQ(report.lines, QStringList{line});
    // One second at 44100 Hz. The second source lasts two seconds, so its samples would show as
    // about twice as many frames.
    EXPECT_EQ(WaveCheck::Of(out + "take.WAV").frames(), 44100) << "the first one's";

    // The first run left a wave file behind, so now there is a question before the first entry.
    // Even Yes to all does not let the second entry replace it.
    overwrite.answers = {{msgbox::mrYesToAll}};
    convert();
    EXPECT_EQ(overwrite.asked, QStringList{'"' + out + "take.WAV\""}) << "asked before the first only";
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsError}));
    EXPECT_EQ(report.lines, QStringList{line});
    EXPECT_EQ(WaveCheck::Of(out + "take.WAV").frames(), 44100) << "the first one's";
}

TEST_F(ConvFormTest, NoToAllAndYesToAllAnswerForTheRestOfTheRun)
{
    for (const QString name : {"a", "b", "c", "d"})
        add(files.mp3(name + ".mp3", {"-b", "128"}, 0.5));
    // c.mp3 has no older wave file, so it is converted without a question even after No to all.
    for (int i : {0, 1, 3})
        EntryFolder::write(entries[size_t(i)]->WaveFile, "old");

    overwrite.answers = {{msgbox::mrNoToAll}};
    convert();
    EXPECT_EQ(overwrite.asked.size(), 1);
    EXPECT_EQ(states(), std::vector<int>({fsIdle, fsIdle, fsDone, fsIdle}));
    EXPECT_EQ(EntryFolder::read(entries[3]->WaveFile), "old");

    // No to all lasted for one run, so there is a new question. By now c has a wave file as well
    // and all four are replaced.
    overwrite.answers = {{msgbox::mrYesToAll}};
    convert();
    // One question from each run.
    EXPECT_EQ(overwrite.asked.size(), 2);
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsDone, fsDone, fsDone}));
    EXPECT_TRUE(WaveCheck::Of(entries[3]->WaveFile).sizesAgree());
}

TEST_F(ConvFormTest, CancelAtTheQuestionEndsTheRunLikeAFinishedOne)
{
    add(files.mp3("a.mp3", {"-b", "128"}, 0.5));
    add(files.mp3("b.mp3", {"-b", "128"}, 0.5));
    add(files.mp3("c.mp3", {"-b", "128"}, 0.5));
    EntryFolder::write(entries[1]->WaveFile, "old");
    // The first file has no older wave file and is converted; the question comes at the second.
    // Cancel ends the run there, but it does not count as an abort, and the third file is not
    // reached.
    overwrite.answers = {{msgbox::mrCancel}};
    const ConversionRun& run = convert();
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsIdle, fsIdle}));
    EXPECT_FALSE(run.IsAborted());
    EXPECT_EQ(run.GetDoneCount(), 1);
    EXPECT_TRUE(boxes.isEmpty()) << "no abort question";
    EXPECT_FALSE(QFileInfo::exists(entries[2]->WaveFile));
}

TEST_F(ConvFormTest, AlwaysOverwriteWithNoSkipsThisFileAndAsksNoMore)
{
    for (const QString name : {"a", "b", "c"}) {
        add(files.mp3(name + ".mp3", {"-b", "128"}, 0.5));
        EntryFolder::write(entries.back()->WaveFile, "old");
    }
    // The No applies to a.mp3, the ticked box to what follows: b and c are overwritten without a
    // question.
    overwrite.answers = {{msgbox::mrNo, true}};
    convert();
    EXPECT_EQ(overwrite.asked.size(), 1);
    // The run was given the fixture's own variable and has switched it off, which is why the next
    // run replaces a.mp3 too.
    EXPECT_FALSE(overwritePrompt);
    EXPECT_EQ(states(), std::vector<int>({fsIdle, fsDone, fsDone}));
    EXPECT_EQ(EntryFolder::read(entries[0]->WaveFile), "old");

    convert();
    EXPECT_EQ(overwrite.asked.size(), 1) << "nor in a later run";
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsDone, fsDone}));
}

TEST_F(ConvFormTest, AbortThenYesDeletesExactlyThisRunsWaveFiles)
{
    add(files.mp3("done.mp3", {"-b", "128"}, 0.5));
    add(files.mp3("kept.mp3", {"-b", "128"}, 0.5));
    add(files.mp3("error.mp3", {"-b", "128"}, 0.5));
    const QString current = files.mp3("current.mp3", {"-b", "128"}, 30.0);
    add(current);
    add(files.mp3("never.mp3", {"-b", "128"}, 0.5));
    EntryFolder::write(entries[1]->WaveFile, "not this run's");
    QDir().mkdir(entries[2]->WaveFile);
    overwrite.answers = {{msgbox::mrNo}};
    abortAnswer = msgbox::mrYes;
    const auto abort = AbortWhileDecoding(form, current);

    const ConversionRun& run = convert();
    EXPECT_EQ(boxes, QStringList{"confirmation: \r\nYou are abort the conversion, Would you want delete all converted "
                                 "wave file(s)?\r\n"});
    EXPECT_TRUE(run.IsAborted());
    EXPECT_EQ(states(), std::vector<int>({fsAbortDeleted, fsIdle, fsError, fsAbortDeleted, fsIdle}));
    EXPECT_EQ(rowStates, QStringList({"done.mp3=Abort", "current.mp3=Abort"}));
    EXPECT_FALSE(run.IsDeletePending());
    EXPECT_FALSE(QFileInfo::exists(entries[0]->WaveFile));
    EXPECT_FALSE(QFileInfo::exists(entries[3]->WaveFile));
    EXPECT_EQ(EntryFolder::read(entries[1]->WaveFile), "not this run's");
    EXPECT_TRUE(QFileInfo(entries[2]->WaveFile).isDir());
    EXPECT_FALSE(QFileInfo::exists(entries[4]->WaveFile));
    EXPECT_EQ(report.ErrorCount(), 1) << report.lines.join("\n").toStdString();
}

TEST_F(ConvFormTest, AbortThenNoKeepsAValidPartialWaveFile)
{
    add(files.mp3("done.mp3", {"-b", "128"}, 0.5));
    const QString current = files.mp3("current.mp3", {"-b", "128"}, 30.0);
    add(current);
    add(files.mp3("never.mp3", {"-b", "128"}, 0.5));
    abortAnswer = msgbox::mrNo;
    const auto abort = AbortWhileDecoding(form, current);

    const ConversionRun& run = convert();
    EXPECT_TRUE(run.IsAborted());
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsAborted, fsIdle}));
    EXPECT_EQ(rowStates, QStringList{"current.mp3=Abort"});
    const WaveCheck partial = WaveCheck::Of(entries[1]->WaveFile);
    EXPECT_TRUE(partial.sizesAgree()) << partial.riffSize << " " << partial.dataSize << " " << partial.fileSize;
    EXPECT_GT(partial.frames(), 0);
    EXPECT_LT(partial.frames(), 30 * 44100);
    EXPECT_EQ(WaveCheck::Of(entries[0]->WaveFile).frames(), 22050);
    EXPECT_FALSE(QFileInfo::exists(entries[2]->WaveFile));
}

TEST_F(ConvFormTest, AbortThenCancelGoesOn)
{
    const QString current = files.mp3("current.mp3", {"-b", "128"}, 30.0);
    add(current);
    abortAnswer = msgbox::mrCancel;
    const auto abort = AbortWhileDecoding(form, current);
    const ConversionRun& run = convert();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_FALSE(run.IsAborted());
    EXPECT_EQ(states(), std::vector<int>{fsDone});
    EXPECT_EQ(WaveCheck::Of(entries[0]->WaveFile).frames(), ReferenceFrames(current, files.folder()));
}

TEST_F(ConvFormTest, EveryRunStartsWithAFreshStateText)
{
    add(files.mp3("a.mp3", {"-b", "128"}, 0.5));
    // The second run meets the first one's wave file, and a question there would be answered with
    // Cancel.
    overwritePrompt = false;
    convert();
    ASSERT_NE(form.StateLabel->text(), "Converting in progress") << "the first run's last state";

    // The next run's first file opens: the state is not yet the library's "playing", nor the last
    // run's "EOF".
    QString atOpen;
    const auto seen = QObject::connect(form.XaudioPlayer, &TXaudioPlayer::OnNotifyInputState, &form, [&](int state) {
        // The null check keeps the text seen at the first such notification; later ones do not
        // replace it.
        if (state == 0 && atOpen.isNull())
            atOpen = form.StateLabel->text();
    });
    convert();
    // The handler refers to `atOpen`, a local variable, while the window lives on after the test
    // body.
    QObject::disconnect(seen);
    EXPECT_EQ(atOpen, "Converting in progress");
    EXPECT_EQ(states(), std::vector<int>{fsDone});
}

TEST_F(ConvFormTest, FilesTheLibraryCantOpenOrDecodeFailAndTheRunGoesOn)
{
    add(files.mp3("a.mp3", {"-b", "128"}, 0.5));
    add(files.text("noise.mp3", QByteArray(20000, 'x')));
    const QString damaged = files.mp3("damaged.mp3", {"-b", "128"}, 2.0);
    {
        // ReadWrite keeps the contents, where WriteOnly would empty the file. About 3000 of some
        // 32000 bytes are overwritten in the middle, so there are good frames before the damage.
        // The block closes the file before it is decoded.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write(QByteArray(3000, '\xff'));
    }
    add(damaged);
    add(files.mp3("d.mp3", {"-b", "128"}, 0.5));

    const ConversionRun& run = convert();
    EXPECT_EQ(states(), std::vector<int>({fsDone, fsError, fsError, fsDone}));
    // The report's line, then the library's reason.
    ASSERT_EQ(report.lines.size(), 2);
    // The second part in brackets is the library's own text, with the path in it once more.
    EXPECT_EQ(report.lines[0], "decoder error : " + entries[1]->FullPath + " (Cannot open \"" + entries[1]->FullPath
                                   + "\": no MPEG audio frame found)");
    EXPECT_TRUE(report.lines[1].startsWith("decoder error : " + damaged + " (Cannot decode \"" + damaged + "\": "))
        << report.lines[1].toStdString();
    EXPECT_EQ(run.GetDoneCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(entries[1]->WaveFile)) << "a wave file without a sample in it";
    const WaveCheck decoded = WaveCheck::Of(entries[2]->WaveFile);
    EXPECT_TRUE(decoded.sizesAgree()) << "what was decoded before the damage stays, as a valid file";
    EXPECT_GT(decoded.frames(), 0);
    EXPECT_TRUE(WaveCheck::Of(entries[3]->WaveFile).sizesAgree());
}

TEST_F(ConvFormTest, AFileThatFailsBeforeItsFirstSampleLeavesAnOlderWaveFileAsItWas)
{
    add(files.text("noise.mp3", QByteArray(20000, 'x')));
    EntryFolder::write(entries[0]->WaveFile, "older");
    // Overwriting is allowed here, so the old file survives because nothing was decoded and not
    // because of a skipped question.
    overwritePrompt = false;
    convert();
    EXPECT_EQ(states(), std::vector<int>{fsError});
    EXPECT_EQ(EntryFolder::read(entries[0]->WaveFile), "older");
    // No temporary file may stay behind in the folder either.
    EXPECT_EQ(QDir(files.folder()).entryList({"*.part"}, QDir::Files), QStringList());
}

TEST_F(ConvFormTest, AWaveFileInUseOrUnwritableFailsItsEntry)
{
    add(files.mp3("locked.mp3", {"-b", "128"}, 0.5));
    add(files.mp3("folder.mp3", {"-b", "128"}, 0.5));
    add(files.mp3("free.mp3", {"-b", "128"}, 0.5));
    add(files.mp3("nofolder.mp3", {"-b", "128"}, 0.5), files.folder() + "missing/");
    // Without this the existing file would bring up a question, and the default Cancel would end
    // the run at the first entry.
    overwritePrompt = false;
    EntryFolder::write(entries[0]->WaveFile, "in use");
    // The lock belongs to this open descriptor, so it also stands against other descriptors opened
    // in the same process. It is held until the close after the run.
    const int held = ::open(QFile::encodeName(entries[0]->WaveFile).constData(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    QDir().mkdir(entries[1]->WaveFile);

    convert();
    ::close(held);
    EXPECT_EQ(states(), std::vector<int>({fsError, fsError, fsDone, fsError}));
    const QString tail = "' can not be create, please checks whether the file in uses by other applications!";
    // The first two failures are worded by the program, the third by the library.
    EXPECT_EQ(report.lines,
              QStringList({" '" + entries[0]->WaveFile + tail, " '" + entries[1]->WaveFile + tail,
                           "decoder error : " + entries[3]->FullPath + " (Cannot open the output: cannot create \""
                               + entries[3]->WaveFile + "\": No such file or directory)"}))
        << "the library can't create a wave file in a missing folder, and says so";
    // The locked file must not have been emptied by the attempt to open it.
    EXPECT_EQ(EntryFolder::read(entries[0]->WaveFile), "in use");
}

} // namespace
