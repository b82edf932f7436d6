// "brisko --convert" run as a program, without a terminal, on MP3 files made for each test.
#include "testing/MpegTestFiles.h"
#include "tests/support/RunFakes.h"
#include "testing/WaveCheck.h"

#include "xaudio/XaudioPlayer.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class ConvertCommandTest : public ::testing::Test {
protected:
    ConvertCommandTest()
    {
        // Anything the program might store would land here.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        brisko.setProcessEnvironment(environment);
        brisko.setProgram(QCoreApplication::applicationDirPath() + "/brisko");
        brisko.setReadChannel(QProcess::StandardError); // where it reports
    }
    void start(const QStringList& arguments)
    {
        brisko.setArguments(QStringList{"--convert"} + arguments);
        brisko.start();
        ASSERT_TRUE(brisko.waitForStarted());
        brisko.closeWriteChannel(); // no terminal: standard input is an empty pipe
    }
    int run(const QStringList& arguments)
    {
        start(arguments);
        EXPECT_TRUE(brisko.waitForFinished(60000));
        output = QString::fromLocal8Bit(brisko.readAllStandardError());
        return brisko.exitStatus() == QProcess::NormalExit ? brisko.exitCode() : -1;
    }
    QString mp3(const QString& name, double seconds = 1.0) { return files.mp3(name, {"-b", "128"}, seconds); }
    // Ten-second pieces without a header of their own, end to end: long to decode, quick to make.
    QString longMp3(const QString& name, int pieces)
    {
        const QString piece = files.mp3("piece.mp3", {"-b", "128", "-t"}, 10.0);
        QFile in(piece);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray frames = in.readAll();
        QFile out(files.path(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        for (int i = 0; i < pieces; ++i)
            out.write(frames);
        return out.fileName();
    }
    static QString waveOf(const QString& mp3) { return QFileInfo(mp3).dir().filePath(QFileInfo(mp3).completeBaseName() + ".WAV"); }
    qint64 referenceFrames(const QString& mp3)
    {
        const QString reference = files.path("reference.wav");
        EXPECT_EQ(QProcess::execute("mpg123", {"-q", "-w", reference, mp3}), 0);
        return WaveCheck::Of(reference).frames();
    }
    QStringList lines() const { return output.split('\n', Qt::SkipEmptyParts); }

    MpegTestFiles files;
    QTemporaryDir home;
    QProcess brisko;
    QString output;
};

TEST_F(ConvertCommandTest, WritesEachWaveFileBesideItsSourceWithTheRightFormatAndLength)
{
    const QString a = mp3("a.mp3", 1.0);
    const QString b = files.mp3("sub/b.mp3", {"-m", "m", "--resample", "22.05", "-b", "48"}, 2.5);
    EXPECT_EQ(run({a, b}), 0) << output.toStdString();
    EXPECT_EQ(lines(), QStringList({"File 1 of 2. 100% " + a + " -> " + waveOf(a) + ": done",
                                    "File 2 of 2. 100% " + b + " -> " + waveOf(b) + ": done",
                                    "2 done, 0 skipped, 0 failed."}));
    for (const auto& [source, rate, channels] : {std::tuple{a, 44100, 2}, std::tuple{b, 22050, 1}}) {
        const WaveCheck wave = WaveCheck::Of(waveOf(source));
        EXPECT_TRUE(wave.sizesAgree());
        EXPECT_EQ(wave.formatTag, 1);
        EXPECT_EQ(wave.bits, 16);
        EXPECT_EQ(wave.sampleRate, rate);
        EXPECT_EQ(wave.channels, channels);
        EXPECT_EQ(wave.frames(), referenceFrames(source));
    }
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "no setting stored";
}

TEST_F(ConvertCommandTest, ExitStatusTellsWhetherAFileFailed)
{
    const QString good = mp3("good.mp3");
    const QString noise = files.text("noise.mp3", QByteArray(4000, 'n'));
    const QString playlist = files.text("list.m3u", "good.mp3\nmissing.mp3\n");
    EXPECT_EQ(run({good, noise, files.path("gone.mp3"), playlist, files.path("gone.m3u")}), 1);
    EXPECT_TRUE(lines().contains("Not MPEG audio, left out: " + noise)) << output.toStdString();
    EXPECT_TRUE(lines().contains("No such file, left out: " + files.path("gone.mp3")));
    EXPECT_TRUE(lines().contains("Cannot open file " + files.path("gone.m3u")));
    EXPECT_EQ(lines().last(), "1 done, 0 skipped, 3 failed.") << "the playlist's good.mp3 is the same file";

    const QString damaged = mp3("damaged.mp3", 2.0);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write(QByteArray(3000, '\xff'));
    }
    EXPECT_EQ(run({damaged, good}), 1);
    EXPECT_TRUE(lines().contains("decoder error : " + damaged)) << output.toStdString();
    EXPECT_EQ(lines().last(), "0 done, 1 skipped, 1 failed.") << "good.WAV is there from the first run";
}

TEST_F(ConvertCommandTest, BadUsage)
{
    for (const QStringList& arguments : {QStringList{}, QStringList{"--overwrite", "--no-overwrite", "a.mp3"},
                                         QStringList{"--frobnicate", "a.mp3"}, QStringList{"--output-folder"}}) {
        EXPECT_EQ(run(arguments), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(output.contains("Usage: brisko --convert")) << output.toStdString();
    }
}

TEST_F(ConvertCommandTest, AnExistingWaveFileIsKeptWithoutATerminalOrReplacedWhenAsked)
{
    const QString a = mp3("a.mp3");
    const QString b = mp3("b.mp3");
    EntryFolder::write(waveOf(a), "mine");
    EXPECT_EQ(run({a, b}), 0);
    EXPECT_EQ(EntryFolder::read(waveOf(a)), "mine");
    EXPECT_TRUE(lines().first().endsWith(": skipped"));
    EXPECT_EQ(lines().last(), "1 done, 1 skipped, 0 failed.");

    EXPECT_EQ(run({"--no-overwrite", a}), 0);
    EXPECT_EQ(EntryFolder::read(waveOf(a)), "mine");

    EXPECT_EQ(run({"--overwrite", a, b}), 0);
    EXPECT_TRUE(WaveCheck::Of(waveOf(a)).sizesAgree());
    EXPECT_EQ(lines().last(), "2 done, 0 skipped, 0 failed.");
}

TEST_F(ConvertCommandTest, TheOutputFolderIsCreatedWithoutATerminalButNotItsParent)
{
    const QString a = mp3("first/take.mp3");
    const QString b = files.mp3("second/take.mp3", {"-b", "128"}, 2.0);
    const QString out = files.path("Wave files");
    EXPECT_EQ(run({"--output-folder", out, a, b}), 1) << output.toStdString();
    EXPECT_EQ(lines().last(), "1 done, 0 skipped, 1 failed.") << "both have one wave file; the first's is kept";
    EXPECT_TRUE(lines().contains(" '" + out + "/take.WAV' is the wave file of '" + a + "' in this run, '" + b +
                                 "' can not be converted to it!"))
        << output.toStdString();
    EXPECT_EQ(WaveCheck::Of(out + "/take.WAV").frames(), 44100);
    EXPECT_EQ(run({"--overwrite", "--output-folder", out, b, a}), 1);
    EXPECT_EQ(WaveCheck::Of(out + "/take.WAV").frames(), 88200) << "the first's again, with --overwrite too";

    const QString deep = files.path("missing/parent");
    EXPECT_EQ(run({"--output-folder", deep, a}), 1);
    EXPECT_TRUE(lines().contains("The output folder '" + deep + "/' can't be create, plase check options! "))
        << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(files.path("missing")));
}

TEST_F(ConvertCommandTest, CtrlCKeepsWhatWasWrittenAndTheCurrentFileAsAValidPartialWave)
{
    const QString first = mp3("first.mp3", 0.5);
    const QString current = longMp3("current.mp3", 30);
    const QString never = mp3("never.mp3", 0.5);
    start({first, current, never});
    // One line per file left: the first one's line says the long one is under way.
    QByteArray seen;
    while (!seen.contains("first.WAV: done") && brisko.waitForReadyRead(30000))
        seen += brisko.readAllStandardError();
    ASSERT_TRUE(seen.contains("first.WAV: done")) << seen.toStdString();
    ::kill(pid_t(brisko.processId()), SIGINT);
    ASSERT_TRUE(brisko.waitForFinished(30000));
    output = QString::fromLocal8Bit(seen + brisko.readAllStandardError());

    EXPECT_EQ(brisko.exitCode(), 130) << output.toStdString();
    ASSERT_EQ(lines().size(), 3) << output.toStdString();
    EXPECT_TRUE(lines()[1].startsWith("File 2 of 3. "));
    EXPECT_TRUE(lines()[1].endsWith(current + " -> " + waveOf(current) + ": aborted")) << output.toStdString();
    EXPECT_EQ(lines()[2], "1 done, 1 skipped, 0 failed. Interrupted; the files written so far are kept, '" +
                              waveOf(current) + "' as a partial WAV file.");
    const WaveCheck partial = WaveCheck::Of(waveOf(current));
    EXPECT_TRUE(partial.sizesAgree()) << partial.riffSize << " " << partial.dataSize << " " << partial.fileSize;
    EXPECT_GT(partial.frames(), 0);
    EXPECT_LT(partial.frames(), 300 * 44100);
    EXPECT_EQ(WaveCheck::Of(waveOf(first)).frames(), 22050);
    EXPECT_FALSE(QFileInfo::exists(waveOf(never)));
}

TEST_F(ConvertCommandTest, AWaveFileThatAnotherRunIsWritingIsInUse)
{
    const QString theirs = mp3("theirs.mp3", 2.0);
    const QString ours = mp3("song.mp3");
    const QString wave = waveOf(ours);
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "over an existing file" : "a new file");
        if (existing)
            EntryFolder::write(wave, "mine");
        // Another run has the wave file open in the library, its input open and not yet played.
        TXaudioPlayer other;
        other.Init();
        QSignalSpy opened(&other, &TXaudioPlayer::OnNotifyInputState);
        QSignalSpy states(&other, &TXaudioPlayer::OnNotifyPlayerState);
        QSignalSpy closed(&other, &TXaudioPlayer::OnNotifyOutputState);
        other.OutputOpen("wav:" + wave);
        other.InputOpen(theirs);
        ASSERT_TRUE(opened.wait(20000));

        EXPECT_EQ(run({"--overwrite", ours}), 1);
        EXPECT_TRUE(lines().contains(" '" + wave +
                                     "' can not be create, please checks whether the file in uses by other applications!"))
            << output.toStdString();
        EXPECT_EQ(lines().last(), "0 done, 0 skipped, 1 failed.");
        if (existing) {
            EXPECT_EQ(EntryFolder::read(wave), "mine");
        }

        other.Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !states.isEmpty() && states.last().at(0).toInt() == 3; }, 20000));
        other.OutputClose();
        ASSERT_TRUE(closed.wait(20000));
        EXPECT_EQ(WaveCheck::Of(wave).frames(), 88200) << "the other run's file, whole";
        QFile::remove(wave);
    }
}

TEST_F(ConvertCommandTest, AFailedOverwriteLeavesTheOldWaveFileAsItWas)
{
    const QString song = mp3("song.mp3", 3.0);
    EntryFolder::write(waveOf(song), QByteArray(100000, 'w'));
    const QByteArray old = EntryFolder::read(waveOf(song));

    // The disk takes 64 KiB of a file, then no more.
    brisko.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run({"--overwrite", song}), 1) << output.toStdString();
    EXPECT_TRUE(lines().contains("decoder error : " + song)) << output.toStdString();
    EXPECT_EQ(EntryFolder::read(waveOf(song)), old) << "the old file is gone";
    EXPECT_EQ(QDir(files.folder()).entryList({"*.part"}, QDir::Files), QStringList()) << "a temporary file is left";
}

} // namespace
