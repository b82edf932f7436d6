// "brisko --convert" run as a program, without a terminal, on MP3 files made for each test.
#include "riff/SizeLimit.h"
#include "testing/IsolatedHome.h"
#include "testing/MpegTestFiles.h"
#include "testing/ReadGate.h"
#include "testing/TerminalOutput.h"
#include "testing/WaveCheck.h"
#include "tests/support/RunFakes.h"

#include "xaudio/XaudioPlayer.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

class ConvertCommandTest : public ::testing::Test {
protected:
    ConvertCommandTest()
    {
        // Anything the program might store would land here.
        brisko.setProcessEnvironment(home.environment());
        brisko.setProgram(QCoreApplication::applicationDirPath() + "/brisko");
        brisko.setReadChannel(QProcess::StandardError); // where it reports
    }
    // `input` is all that standard input gives (no terminal: it is a pipe).
    void start(const QStringList& arguments, const QByteArray& input = {})
    {
        brisko.setArguments(QStringList{"--convert"} + arguments);
        brisko.start();
        ASSERT_TRUE(brisko.waitForStarted());
        brisko.write(input);
        brisko.closeWriteChannel();
    }
    int run(const QStringList& arguments, const QByteArray& input = {})
    {
        start(arguments, input);
        EXPECT_TRUE(brisko.waitForFinished(60000));
        output = QString::fromLocal8Bit(brisko.readAllStandardError());
        standardOutput = brisko.readAllStandardOutput();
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
    static QString waveOf(const QString& mp3)
    {
        return QFileInfo(mp3).dir().filePath(QFileInfo(mp3).completeBaseName() + ".WAV");
    }
    qint64 referenceFrames(const QString& mp3)
    {
        const QString reference = files.path("reference.wav");
        EXPECT_EQ(QProcess::execute("mpg123", {"-q", "-w", reference, mp3}), 0);
        return WaveCheck::Of(reference).frames();
    }
    QStringList lines() const { return output.split('\n', Qt::SkipEmptyParts); }

    MpegTestFiles files;
    IsolatedHome home;
    QProcess brisko;
    QString output; // standard error
    QByteArray standardOutput;
};

TEST_F(ConvertCommandTest, WritesEachWaveFileBesideItsSourceWithTheRightFormatAndLength)
{
    const QString a = mp3("a.mp3", 1.0);
    // Mono at a lower rate, so that a format fixed at 44100 Hz stereo would show. The lengths add
    // up to 3.5 seconds, which the summary rounds to 0:00:04 and to 0.00 hours.
    const QString b = files.mp3("sub/b.mp3", {"-m", "m", "--resample", "22.05", "-b", "48"}, 2.5);
    EXPECT_EQ(run({a, b}), 0) << output.toStdString();
    EXPECT_EQ(lines(), QStringList({"File 1 of 2. 100% " + a + " -> " + waveOf(a) + ": done",
                                    "File 2 of 2. 100% " + b + " -> " + waveOf(b) + ": done",
                                    "Audio written: 0.00 hours (0:00:04).", "2 done, 0 skipped, 0 failed."}));
    for (const auto& [source, rate, channels] : {std::tuple{a, 44100, 2}, std::tuple{b, 22050, 1}}) {
        const WaveCheck wave = WaveCheck::Of(waveOf(source));
        EXPECT_TRUE(wave.sizesAgree());
        EXPECT_EQ(wave.formatTag, 1);
        EXPECT_EQ(wave.bits, 16);
        EXPECT_EQ(wave.sampleRate, rate);
        EXPECT_EQ(wave.channels, channels);
        // The lengths must agree to the sample, so the padding that an encoder adds has to be
        // treated just as mpg123 treats it.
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
    EXPECT_TRUE(lines().contains("No such file, left out: " + files.path("missing.mp3"))) << "named in the playlist";
    EXPECT_EQ(lines().last(), "1 done, 0 skipped, 4 failed.") << "the playlist's good.mp3 is the same file";

    const QString damaged = mp3("damaged.mp3", 2.0);
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write(QByteArray(3000, '\xff'));
    }
    EXPECT_EQ(run({damaged, good}), 1);
    EXPECT_TRUE(lines().filter("decoder error : " + damaged + " (Cannot decode \"" + damaged + "\" after ").size() == 1)
        << output.toStdString();
    EXPECT_EQ(lines().last(), "0 done, 1 skipped, 1 failed.") << "good.WAV is there from the first run";
}

TEST_F(ConvertCommandTest, BadUsage)
{
    for (const QStringList& arguments : {QStringList{}, QStringList{"--overwrite", "--no-overwrite", "a.mp3"},
                                         QStringList{"--frobnicate", "a.mp3"}, QStringList{"--output-folder"}}) {
        // Status 2 sets a wrong command line apart from status 1, which means that an input or a
        // conversion failed.
        EXPECT_EQ(run(arguments), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(output.contains("Usage: brisko --convert")) << output.toStdString();
    }
}

// What a killed writer left (no one holds it) goes, also when the wave file itself is kept; what a
// live writer holds stays.
TEST_F(ConvertCommandTest, AStaleTemporaryFileGoesWhateverBecomesOfItsWaveFile)
{
    const QString kept = mp3("kept.mp3");
    const QString held = mp3("held.mp3");
    for (const QString& source : {kept, held}) {
        EntryFolder::write(waveOf(source), "mine");
        EntryFolder::write(waveOf(source) + ".part", "left by a killed run");
    }
    const int writer = ::open(QFile::encodeName(waveOf(held) + ".part").constData(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    EXPECT_EQ(run({"--no-overwrite", kept, held}), 0) << output.toStdString();
    ::close(writer);
    EXPECT_EQ(lines().last(), "0 done, 2 skipped, 0 failed.");
    EXPECT_FALSE(QFileInfo::exists(waveOf(kept) + ".part"));
    EXPECT_EQ(EntryFolder::read(waveOf(held) + ".part"), "left by a killed run");
    for (const QString& source : {kept, held})
        EXPECT_EQ(EntryFolder::read(waveOf(source)), "mine");
}

// With a plain file's sizes held to 800,000 bytes, the 882,000 bytes of 5 seconds of 44.1 kHz stereo
// take the paths of a file past 4 GiB: an "RF64" file, which replaces the old one once complete.
TEST_F(ConvertCommandTest, AWaveFileThatMayOutgrowThirtyTwoBitSizesIsAnRf64FileThatOthersReadInFull)
{
    QProcessEnvironment environment = brisko.processEnvironment();
    environment.insert(riff::SizeLimitVariable, "800000");
    brisko.setProcessEnvironment(environment);
    const QString song = mp3("song.mp3", 5.0);
    EntryFolder::write(waveOf(song), "the old file");
    EXPECT_EQ(run({"--overwrite", song}), 0) << output.toStdString();
    EXPECT_EQ(lines(), QStringList({"File 1 of 1. 100% " + song + " -> " + waveOf(song) + ": done",
                                    "Audio written: 0.00 hours (0:00:05).", "1 done, 0 skipped, 0 failed."}));
    const WaveCheck wave = WaveCheck::Of(waveOf(song));
    EXPECT_TRUE(wave.rf64);
    EXPECT_TRUE(wave.sizesAgree());
    EXPECT_EQ(wave.frames(), referenceFrames(song));
    const double seconds = double(wave.frames()) / 44100;
    QProcess soxi;
    soxi.start("soxi", {"-D", waveOf(song)});
    ASSERT_TRUE(soxi.waitForFinished(30000));
    EXPECT_NEAR(soxi.readAllStandardOutput().trimmed().toDouble(), seconds, 1e-4);
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of",
                              "default=noprint_wrappers=1:nokey=1", waveOf(song)});
    ASSERT_TRUE(ffprobe.waitForFinished(30000));
    EXPECT_NEAR(ffprobe.readAllStandardOutput().trimmed().toDouble(), seconds, 1e-4);
}

TEST_F(ConvertCommandTest, OptionsStandAnywhereAndAfterEndOfOptionsEveryWordIsAFile)
{
    const QString a = mp3("a.mp3");
    const QString dashed = files.copy(a, "-dash.mp3");
    brisko.setWorkingDirectory(files.folder());
    EXPECT_EQ(run({"a.mp3", "--jobs", "1", "--no-tags"}), 0) << output.toStdString();
    EXPECT_FALSE(WaveCheck::Of(waveOf(a)).info.size()) << "--no-tags after the file counts";

    const std::pair<QStringList, QString> bad[] = {
        {{"a.mp3", "-dash.mp3"}, "Unknown option '-dash.mp3'."},
        {{"-x", "--", "a.mp3"}, "Unknown option '-x'."},
        {{"--overwrite=yes", "a.mp3"}, "--overwrite takes no value."},
    };
    for (const auto& [arguments, error] : bad) {
        EXPECT_EQ(run(arguments), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(output.startsWith("brisko: " + error + "\nUsage: brisko --convert")) << output.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(waveOf(dashed)));
    EXPECT_EQ(run({"a.mp3", "-h"}), 0);
    EXPECT_TRUE(standardOutput.startsWith("Usage: brisko --convert")) << "help goes to standard output";
    EXPECT_EQ(run({"--overwrite", "--", "-dash.mp3", "--jobs"}), 1) << output.toStdString();
    EXPECT_TRUE(WaveCheck::Of(waveOf(dashed)).sizesAgree());
    EXPECT_TRUE(lines().contains("No such file, left out: " + files.path("--jobs"))) << output.toStdString();
}

TEST_F(ConvertCommandTest, JsonGivesAnObjectALineForEachFileInOrderThenASummary)
{
    const QString good = mp3("good.mp3", 1.0);
    const QString mono = files.mp3("mono.mp3", {"-m", "m", "--resample", "22.05", "-b", "48"}, 2.5);
    const QString kept = mp3("kept.mp3");
    EntryFolder::write(waveOf(kept), "mine");
    const QString noise = files.text("noise.mp3", QByteArray(4000, 'n'));
    const QString playlist = files.text("list.m3u", "gone.mp3\n");
    EXPECT_EQ(run({"--json", "--jobs", "3", good, noise, mono, kept, playlist}), 1) << output.toStdString();

    QList<QJsonObject> objects;
    for (const QByteArray& line : standardOutput.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        objects << document.object();
    }
    ASSERT_EQ(objects.size(), 6) << standardOutput.toStdString();
    const QJsonValue null(QJsonValue::Null);
    // In the order given, what was left out before the run too.
    EXPECT_EQ(objects[0], QJsonObject({{"input", good},
                                       {"output", waveOf(good)},
                                       {"status", "done"},
                                       {"reason", null},
                                       {"seconds", 1.0},
                                       {"format", "WAV PCM 16-bit 44100 Hz stereo"}}));
    EXPECT_EQ(objects[1], QJsonObject({{"input", noise},
                                       {"output", null},
                                       {"status", "failed"},
                                       {"reason", "Not MPEG audio, left out: " + noise},
                                       {"seconds", null},
                                       {"format", null}}));
    EXPECT_EQ(objects[2]["format"], "WAV PCM 16-bit 22050 Hz mono");
    EXPECT_NEAR(objects[2]["seconds"].toDouble(), double(WaveCheck::Of(waveOf(mono)).frames()) / 22050, 1e-9);
    EXPECT_EQ(objects[3], QJsonObject({{"input", kept},
                                       {"output", null},
                                       {"status", "skipped"},
                                       {"reason", null},
                                       {"seconds", null},
                                       {"format", null}}));
    EXPECT_EQ(objects[4], QJsonObject({{"input", files.path("gone.mp3")},
                                       {"output", null},
                                       {"status", "failed"},
                                       {"reason", "No such file, left out: " + files.path("gone.mp3")},
                                       {"seconds", null},
                                       {"format", null}}));
    EXPECT_EQ(objects[5], QJsonObject({{"summary", true},
                                       {"done", 2},
                                       {"skipped", 1},
                                       {"failed", 2},
                                       {"stopped", 0},
                                       {"seconds", objects[0]["seconds"].toDouble() + objects[2]["seconds"].toDouble()},
                                       {"interrupted", false}}));
    EXPECT_TRUE(lines().contains("2 done, 1 skipped, 2 failed.")) << "the prose stays on standard error";

    // Quiet: only the failures are told on standard error.
    EXPECT_EQ(run({"-q", "--overwrite", good, noise}), 1);
    EXPECT_EQ(lines(), QStringList{"Not MPEG audio, left out: " + noise}) << output.toStdString();
    EXPECT_TRUE(standardOutput.isEmpty());
}

TEST_F(ConvertCommandTest, FilesFromAListByLinesOrNulSeparatedOnStandardInput)
{
    const QString plain = mp3("plain.mp3");
    const QString odd = files.copy(plain, "new\nline -x.mp3");
    const QString list = files.text("list.txt", (plain + "\n").toUtf8());
    EXPECT_EQ(run({"--files-from", list}), 0) << output.toStdString();
    EXPECT_TRUE(WaveCheck::Of(waveOf(plain)).sizesAgree());

    const QByteArray names = QFile::encodeName(odd) + '\0' + QFile::encodeName(plain) + '\0';
    EXPECT_EQ(run({"--overwrite", "-0", "--files-from", "-"}, names), 0) << output.toStdString();
    EXPECT_EQ(WaveCheck::Of(waveOf(odd)).frames(), 44100);
    EXPECT_TRUE(lines().contains("2 done, 0 skipped, 0 failed."));

    EXPECT_EQ(run({"--files-from", files.path("none.txt")}), 2);
    EXPECT_TRUE(output.startsWith("brisko: Can't read the list of files '" + files.path("none.txt") + "'"))
        << output.toStdString();
    EXPECT_EQ(run({"--null", plain}), 2) << "--null belongs to a list";
}

TEST_F(ConvertCommandTest, OutputNamesTheWaveFileOrStandardOutputWithUnknownSizesOnAPipe)
{
    const QString a = files.mp3("a.mp3", {"-b", "128", "--tt", "Title"}, 1.5);
    const qint64 frames = referenceFrames(a);
    const QString named = files.path("named.wav");
    EXPECT_EQ(run({"--output", named, a}), 0) << output.toStdString();
    EXPECT_EQ(WaveCheck::Of(named).frames(), frames);
    EXPECT_TRUE(WaveCheck::Of(named).sizesAgree());
    EXPECT_FALSE(QFileInfo::exists(waveOf(a)));

    EXPECT_EQ(run({a, "--output", "-"}), 0) << output.toStdString();
    EXPECT_TRUE(lines().contains("File 1 of 1. 100% " + a + " -> /dev/stdout: done")) << output.toStdString();
    ASSERT_GT(standardOutput.size(), 44);
    EXPECT_EQ(standardOutput.mid(4, 4), QByteArray(4, '\xff')) << "the RIFF size";
    EXPECT_EQ(standardOutput.mid(36, 8), QByteArray("data") + QByteArray(4, '\xff'));
    EXPECT_EQ(standardOutput.size(), 44 + frames * 4) << "the samples to the end, no tags behind them";
    EXPECT_EQ(standardOutput.mid(44), EntryFolder::read(named).mid(44, frames * 4));
    // Readers that know such streams take every sample.
    const QString piped = files.text("piped.wav", standardOutput);
    QProcess sox;
    sox.start("sox", {"--ignore-length", piped, "-t", "s16", "-"});
    ASSERT_TRUE(sox.waitForFinished(30000));
    EXPECT_EQ(sox.readAllStandardOutput().size(), frames * 4);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-f", "wav", "-i", "pipe:0", "-f", "s16le", "pipe:1"});
    ASSERT_TRUE(ffmpeg.waitForStarted());
    ffmpeg.write(standardOutput);
    ffmpeg.closeWriteChannel();
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    EXPECT_EQ(ffmpeg.readAllStandardOutput(), standardOutput.mid(44));

    for (const QStringList& arguments :
         {QStringList{"--output", named, a, a}, QStringList{"--output", "-", "--json", a},
          QStringList{"--output", named, "--output-folder", files.folder(), a}, QStringList{"-"}}) {
        EXPECT_EQ(run(arguments), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(output.startsWith("brisko: ")) << output.toStdString();
    }
}

// The file objects of --json lines, with `folder` in the outputs' paths made "OUT".
QList<QJsonObject> FileResults(const QByteArray& lines, const QString& folder)
{
    QList<QJsonObject> objects;
    for (const QByteArray& line : lines.split('\n')) {
        QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.isEmpty() || object.contains("summary"))
            continue;
        object["output"] = object["output"].toString().replace(folder, "OUT");
        objects << object;
    }
    return objects;
}

// The README's recipe, on local workers: GNU parallel hands each brisko shards of a NUL-separated
// list on standard input, and what they write equals what one run writes.
TEST_F(ConvertCommandTest, ShardsOfAListOnParallelWorkersGiveWhatOneRunGives)
{
    QByteArray list;
    for (int i = 0; i < 7; ++i)
        list += QFile::encodeName(files.mp3(QString("src/t %1.mp3").arg(i), {"-b", "128"}, 0.2 + 0.1 * i)) + '\0';
    list += QFile::encodeName(files.path("src/missing.mp3")) + '\0';
    const QString one = files.path("one");
    const QString many = files.path("many");
    EXPECT_EQ(run({"--null", "--files-from", "-", "--json", "--output-folder", one}, list), 1) << output.toStdString();
    const QByteArray single = standardOutput;

    QProcess shell;
    shell.setProcessEnvironment(brisko.processEnvironment());
    shell.start("/bin/sh", {"-c",
                            "parallel --will-cite --pipe --recend '\\0' -N 2 --keep-order --sshlogin 3/: "
                            "\"$0\" --convert --null --files-from - --json --jobs 1 --output-folder \"$1\"",
                            brisko.program(), many});
    ASSERT_TRUE(shell.waitForStarted());
    shell.write(list);
    shell.closeWriteChannel();
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 1) << "one shard had the missing file: " << shell.readAllStandardError().toStdString();

    EXPECT_EQ(FileResults(shell.readAllStandardOutput(), many), FileResults(single, one));
    EXPECT_EQ(FileResults(single, one).size(), 8);
    const QStringList waves = QDir(one).entryList(QDir::Files);
    EXPECT_EQ(waves.size(), 7);
    EXPECT_EQ(QDir(many).entryList(QDir::Files), waves);
    for (const QString& wave : waves)
        EXPECT_EQ(EntryFolder::read(many + "/" + wave), EntryFolder::read(one + "/" + wave)) << wave.toStdString();
}

TEST_F(ConvertCommandTest, AnExistingWaveFileIsKeptWithoutATerminalOrReplacedWhenAsked)
{
    const QString a = mp3("a.mp3");
    const QString b = mp3("b.mp3");
    // The text is no valid wave file, so any rewriting would show. Keeping it counts as skipped,
    // not as failed, hence status 0.
    EntryFolder::write(waveOf(a), "mine");
    EXPECT_EQ(run({a, b}), 0);
    EXPECT_EQ(EntryFolder::read(waveOf(a)), "mine");
    EXPECT_TRUE(lines().first().endsWith(": skipped"));
    EXPECT_EQ(lines().last(), "1 done, 1 skipped, 0 failed.");

    EXPECT_EQ(run({"--no-overwrite", a}), 0);
    EXPECT_EQ(EntryFolder::read(waveOf(a)), "mine");

    // Both wave files exist by now: a's is the text written above and b's comes from the first
    // run.
    EXPECT_EQ(run({"--overwrite", a, b}), 0);
    EXPECT_TRUE(WaveCheck::Of(waveOf(a)).sizesAgree());
    EXPECT_EQ(lines().last(), "2 done, 0 skipped, 0 failed.");
}

TEST_F(ConvertCommandTest, TheOutputFolderIsCreatedWithoutATerminalButNotItsParent)
{
    // Both sources map to take.WAV but last one and two seconds, so the length tells which one was
    // written: 44100 frames for a, 88200 for b.
    const QString a = mp3("first/take.mp3");
    const QString b = files.mp3("second/take.mp3", {"-b", "128"}, 2.0);
    const QString out = files.path("Wave files");
    EXPECT_EQ(run({"--output-folder", out, a, b}), 1) << output.toStdString();
    EXPECT_EQ(lines().last(), "1 done, 0 skipped, 1 failed.") << "both have one wave file; the first's is kept";
    EXPECT_TRUE(lines().contains(" '" + out + "/take.WAV' is the wave file of '" + a + "' in this run, '" + b
                                 + "' can not be converted to it!"))
        << output.toStdString();
    EXPECT_EQ(WaveCheck::Of(out + "/take.WAV").frames(), 44100);
    // The order is reversed, so b now claims the name first. Overwriting applies to files from
    // before the run, not to one that this run has already assigned to another source.
    EXPECT_EQ(run({"--overwrite", "--output-folder", out, b, a}), 1);
    EXPECT_EQ(WaveCheck::Of(out + "/take.WAV").frames(), 88200) << "the first's again, with --overwrite too";

    // Only the last folder of the path may be created. With its parent missing the run fails and
    // must leave no part of the path behind.
    const QString deep = files.path("missing/parent");
    EXPECT_EQ(run({"--output-folder", deep, a}), 1);
    EXPECT_TRUE(lines().contains("The output folder '" + deep + "/' can't be create, plase check options! "))
        << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(files.path("missing")));
}

TEST_F(ConvertCommandTest, AFolderTreeIsConvertedInAStableOrderAndMirroredIntoTheOutputFolder)
{
    const QString x = mp3("music/Album B/x.mp3");
    // The copies differ in suffix only, so these lines show that .MP2 in capitals and .mp1 are
    // picked up too, while cover.jpg is not.
    const QString y = files.copy(x, "music/Album A/y.MP2");
    const QString z = files.copy(x, "music/Album A/Disc 2/z.mp1");
    const QString top = files.copy(x, "music/top.mp3");
    files.text("music/Album A/cover.jpg", "not audio");
    files.copy(x, "elsewhere/w.mp3");
    // Following the link would add w.mp3 as a sixth file.
    ASSERT_TRUE(QFile::link(files.path("elsewhere"), files.path("music/linked")));
    const QString single = files.copy(x, "single/s.mp3");
    const QString out = files.path("out");

    EXPECT_EQ(run({"--jobs", "2", "--output-folder", out, files.path("music"), single}), 0) << output.toStdString();
    // A folder's own files come before those of its subfolders, and subfolders go by name: top,
    // then Album A with Disc 2 inside it, then Album B. The single file keeps its place after the
    // folder.
    const QStringList expected{top, y, z, x, single};
    // Paths are mirrored relative to the folder named on the command line, so "music" itself does
    // not appear. A file named directly goes straight into the output folder.
    const QStringList waves{out + "/top.WAV", out + "/Album A/y.WAV", out + "/Album A/Disc 2/z.WAV",
                            out + "/Album B/x.WAV", out + "/s.WAV"};
    // Five file lines, the line about the audio written, and the summary.
    ASSERT_EQ(lines().size(), 7) << output.toStdString();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines()[i], QString("File %1 of 5. 100% %2 -> %3: done").arg(i + 1).arg(expected[i], waves[i]));
        EXPECT_EQ(WaveCheck::Of(waves[i]).frames(), 44100);
    }
    EXPECT_FALSE(QFileInfo::exists(out + "/linked")) << "a link to a folder is not followed";

    // Without an output folder each goes beside its source.
    EXPECT_EQ(run({"--jobs", "2", files.path("music/Album A")}), 0) << output.toStdString();
    EXPECT_TRUE(WaveCheck::Of(waveOf(y)).sizesAgree());
    EXPECT_TRUE(WaveCheck::Of(waveOf(z)).sizesAgree());
    // Album B was not part of this run, and the first one wrote only into the output folder.
    EXPECT_FALSE(QFileInfo::exists(waveOf(x)));

    if (geteuid() != 0) { // the superuser reads every folder
        const QString locked = files.path("music/Album B");
        // Without read permission the folder can't be listed. The rights are restored after the
        // run so that the temporary folder can be removed.
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
        EXPECT_EQ(run({"--overwrite", "--output-folder", out, files.path("music")}), 1);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_TRUE(lines().contains("Can't read the folder, passed over: " + locked)) << output.toStdString();
        // The three files outside the locked folder convert, and the folder itself counts as one
        // failure.
        EXPECT_EQ(lines().last(), "3 done, 0 skipped, 1 failed.");
    }
}

TEST_F(ConvertCommandTest, ANameThatIsNotValidInTheSystemsEncodingIsSaidSoAndTheRestConverts)
{
    const QString good = mp3("good.mp3");
    const QString utf8 = mp3("caf\u00e9.mp3"); // the same name spelled in UTF-8 is fine
    // A real file whose name has the byte 0xE9 (Latin-1's e with acute), which UTF-8 doesn't decode.
    const QByteArray latin1 = QFile::encodeName(files.folder()) + "/caf\xe9.mp3";
    // Qt's file functions take a QString, which can't hold the invalid byte. The copy is therefore
    // made under a plain name and renamed with the C function on raw bytes.
    ASSERT_TRUE(QFile::copy(good, files.path("copy.mp3")));
    ASSERT_EQ(::rename(QFile::encodeName(files.path("copy.mp3")).constData(), latin1.constData()), 0);
    // The shell passes the bytes as they are; printf turns \351 into the byte.
    brisko.setProgram("/bin/sh");
    // QProcess arguments are QStrings too, so the shell builds the name: $0 is the program and $1
    // to $3 are the files. Octal 351 is 3*64 + 5*8 + 1 = 233, or 0xE9. With exec the program
    // replaces the shell, so the exit code read below is its own.
    brisko.setArguments({"-c", "exec \"$0\" --convert \"$1\" \"$(printf '%b' \"$2\")\" \"$3\"",
                         QCoreApplication::applicationDirPath() + "/brisko", good, files.folder() + "/caf\\0351.mp3",
                         utf8});
    brisko.start();
    ASSERT_TRUE(brisko.waitForStarted());
    brisko.closeWriteChannel();
    ASSERT_TRUE(brisko.waitForFinished(-1));
    output = QString::fromLocal8Bit(brisko.readAllStandardError());
    EXPECT_EQ(brisko.exitCode(), 1) << output.toStdString();
    // The message can show only the decoded form of the name, so the same decoding gives the
    // expected text.
    const QString garbled = QFile::decodeName(latin1);
    EXPECT_TRUE(lines().contains("The name '" + garbled
                                 + "' is not valid in the system's encoding (UTF-8); rename the file to open it."))
        << output.toStdString();
    // The file does exist, so the message for a missing one would mislead.
    EXPECT_FALSE(output.contains("No such file")) << output.toStdString();
    EXPECT_EQ(lines().last(), "2 done, 0 skipped, 1 failed.");
    EXPECT_TRUE(WaveCheck::Of(waveOf(utf8)).sizesAgree());
}

TEST_F(ConvertCommandTest, EveryStopSignalKeepsWhatWasWrittenAndTheCurrentFileAsAValidPartialWave)
{
    const QString first = mp3("first.mp3", 0.5);
    const QString current = longMp3("current.mp3", 30);
    const QString never = mp3("never.mp3", 0.5);
    const qint64 whole = 300 * 44100;
    for (const std::vector<int>& sent :
         {std::vector{SIGINT}, std::vector{SIGTERM}, std::vector{SIGHUP}, std::vector{SIGINT, SIGINT}}) {
        const std::string name = "signal " + std::to_string(sent.front()) + " x" + std::to_string(sent.size());
        for (const QString& mp3 : {first, current, never})
            QFile::remove(waveOf(mp3));
        TerminalOutput terminal;
        ASSERT_TRUE(terminal.valid());
        terminal.attachTo(brisko);
        // The long file is being written, the first one done: its reads wait at its middle.
        ReadGate gate(QStringList{current});
        brisko.setProcessEnvironment(gate.environment(home.environment()));
        start({"--jobs", "1", first, current, never});
        terminal.closeFollower();
        terminal.collect();
        ASSERT_TRUE(SignalWhenHeld(brisko, gate, sent)) << name;
        const QString shown = QString::fromLocal8Bit(terminal.all());

        EXPECT_EQ(brisko.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(brisko.exitCode(), 128 + sent.front()) << name << ": " << shown.toStdString();
        EXPECT_TRUE(shown.contains(current + " -> " + waveOf(current) + ": aborted"))
            << name << ": " << shown.toStdString();
        EXPECT_TRUE(shown.contains("1 done, 1 skipped, 0 failed. Interrupted; the files written so far are kept, '"
                                   + waveOf(current) + "' as a partial WAV file."))
            << name;
        const WaveCheck partial = WaveCheck::Of(waveOf(current));
        EXPECT_TRUE(partial.sizesAgree())
            << name << ": " << partial.riffSize << " " << partial.dataSize << " " << partial.fileSize;
        EXPECT_GT(partial.frames(), 0) << name;
        EXPECT_LT(partial.frames(), whole) << name;
        EXPECT_EQ(WaveCheck::Of(waveOf(first)).frames(), 22050) << name;
        EXPECT_FALSE(QFileInfo::exists(waveOf(never))) << name;
    }
}

TEST_F(ConvertCommandTest, SeveralJobsConvertAtOnceAndCtrlCKeepsEveryFileInFlight)
{
    const QString first = mp3("first.mp3", 0.5);
    const QString one = longMp3("one.mp3", 60);
    const QString two = longMp3("two.mp3", 60);
    // The long files can't get past their middles until the test lets them.
    ReadGate gate(QStringList{one, two});
    brisko.setProcessEnvironment(gate.environment(home.environment()));
    // Two jobs, which even one core may have: the second long file starts once the first file is done.
    start({"--jobs", "2", first, one, two});
    QByteArray seen;
    while (!seen.contains("first.WAV: done") && brisko.waitForReadyRead(30000))
        seen += brisko.readAllStandardError();
    ASSERT_TRUE(seen.contains("first.WAV: done")) << seen.toStdString();
    ASSERT_TRUE(SignalWhenHeld(brisko, gate, {SIGINT}));
    output = QString::fromLocal8Bit(seen + brisko.readAllStandardError());

    EXPECT_EQ(brisko.exitCode(), 130) << output.toStdString();
    ASSERT_EQ(lines().size(), 5) << output.toStdString();
    EXPECT_TRUE(lines()[0].startsWith("File 1 of 3. 100% " + first));
    EXPECT_TRUE(lines()[1].startsWith("File 2 of 3. ") && lines()[1].endsWith(one + " -> " + waveOf(one) + ": aborted"))
        << output.toStdString();
    EXPECT_TRUE(lines()[2].startsWith("File 3 of 3. ") && lines()[2].endsWith(two + " -> " + waveOf(two) + ": aborted"))
        << output.toStdString();
    EXPECT_TRUE(lines()[3].startsWith("Audio written: 0.00 hours"));
    EXPECT_EQ(lines()[4], "1 done, 0 skipped, 0 failed. Interrupted; the files written so far are kept, '" + waveOf(one)
                              + "', '" + waveOf(two) + "' as partial WAV files.");
    // How far the file that was not held got depends on the machine: on two cores the third file may
    // not have a sample yet, and a wave file without one is not put in place.
    for (const QString& partial : {waveOf(one), waveOf(two)}) {
        if (!QFileInfo::exists(partial))
            continue;
        const WaveCheck wave = WaveCheck::Of(partial);
        EXPECT_TRUE(wave.sizesAgree()) << partial.toStdString();
        EXPECT_LT(wave.frames(), 600 * 44100);
    }
}

TEST_F(ConvertCommandTest, ManyFilesOnFewerJobsComeOutInRowOrderLikeOneAtATime)
{
    QStringList inputs;
    for (int i = 0; i < 7; ++i)
        inputs << files.mp3(QString("f%1.mp3").arg(i), {"-b", i % 2 ? "64" : "160"}, 0.3 + 0.4 * (6 - i));
    ASSERT_EQ(run(QStringList{"--jobs", "2"} + inputs), 0) << output.toStdString(); // as many as one core may have
    const QStringList parallel = lines();
    QList<QByteArray> waves;
    for (const QString& input : inputs)
        waves << EntryFolder::read(waveOf(input));
    ASSERT_EQ(run(QStringList{"--jobs", "1", "--overwrite"} + inputs), 0) << output.toStdString();
    EXPECT_EQ(lines(), parallel) << "the same lines, in row order";
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(EntryFolder::read(waveOf(inputs[i])) == waves[i]) << "wave file " << i << " differs";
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
        // This player lives in the test's process, so the program meets a wave file held by a
        // different process.
        other.Init();
        // The spies are attached before the first command, so no report can be missed.
        QSignalSpy opened(&other, &TXaudioPlayer::OnNotifyInputState);
        QSignalSpy states(&other, &TXaudioPlayer::OnNotifyPlayerState);
        QSignalSpy closed(&other, &TXaudioPlayer::OnNotifyOutputState);
        other.OutputOpen("wav:" + wave);
        other.InputOpen(theirs);
        ASSERT_TRUE(opened.wait(20000));

        // Even --overwrite must not take a file that is being written. Without the other run's
        // hold on it, this command would succeed.
        EXPECT_EQ(run({"--overwrite", ours}), 1);
        EXPECT_TRUE(lines().contains(
            " '" + wave + "' can not be create, please checks whether the file in uses by other applications!"))
            << output.toStdString();
        EXPECT_EQ(lines().last(), "0 done, 0 skipped, 1 failed.");
        if (existing) {
            EXPECT_EQ(EntryFolder::read(wave), "mine");
        }

        other.Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !states.isEmpty() && states.last().at(0).toInt() == 3; }, 20000));
        // The file is complete only once the close has been reported, so its length is read after
        // that: 2.0 seconds times 44100 is 88200 frames.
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

    // A file may take 64 KiB, then no more; the signal that a larger write raises is left as it
    // comes (it ends a program that doesn't ignore it).
    brisko.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run({"--overwrite", song}), 1) << output.toStdString();
    EXPECT_TRUE(lines().contains("decoder error : " + song + " (Cannot finish the output: cannot write \""
                                 + waveOf(song) + "\": File too large)"))
        << output.toStdString();
    EXPECT_EQ(EntryFolder::read(waveOf(song)), old) << "the old file is gone";
    EXPECT_EQ(QDir(files.folder()).entryList({"*.part"}, QDir::Files), QStringList()) << "a temporary file is left";
}

TEST_F(ConvertCommandTest, ADecodeThatBreaksOffPutsNothingAtItsWaveNameAndSaysHowFarItGot)
{
    // Three frames of 384 bytes (128 kbit/s at 48 kHz, no padding, no header frame), then 100 kB of
    // noise that the decoder gives up on.
    const QString good = files.mp3("good.mp3", {"-b", "128", "-t", "--resample", "48"}, 1.0);
    QByteArray bytes = EntryFolder::read(good).left(3 * 384);
    quint32 noise = 7;
    while (bytes.size() < 3 * 384 + 100000) {
        noise = noise * 1664525u + 1013904223u;
        bytes += char(noise >> 24);
    }
    const QString garbage = files.text("garbage.mp3", bytes);
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "over an older wave file" : "no wave file before");
        if (older)
            EntryFolder::write(waveOf(garbage), "older");
        EXPECT_EQ(run({"--overwrite", garbage}), 1) << output.toStdString();
        const QRegularExpression line("^decoder error : " + QRegularExpression::escape(garbage)
                                      + " \\(Cannot decode \"" + QRegularExpression::escape(garbage)
                                      + "\" after 0:00\\.0[5-9]: .+\\)$");
        EXPECT_EQ(lines().filter(line).size(), 1) << output.toStdString();
        EXPECT_TRUE(lines().contains("File 1 of 1.   0% " + garbage + " -> " + waveOf(garbage) + ": failed"))
            << output.toStdString();
        if (older) {
            EXPECT_EQ(EntryFolder::read(waveOf(garbage)), "older");
        } else {
            EXPECT_FALSE(QFileInfo::exists(waveOf(garbage)));
        }
        EXPECT_EQ(QDir(files.folder()).entryList({"*.part"}, QDir::Files), QStringList());
    }
}

TEST_F(ConvertCommandTest, AnInputOfTheRunIsNeverReplacedByAnOutputOfIt)
{
    const QString mp3Data = mp3("y.mp3");
    const QString y = files.copy(mp3Data, "y.WAV"); // MPEG audio under a wave file's name
    const QByteArray before = EntryFolder::read(y);
    for (const QStringList& order : {QStringList{y, mp3Data}, QStringList{mp3Data, y}}) {
        EXPECT_EQ(run(QStringList{"--overwrite"} + order), 1) << output.toStdString();
        EXPECT_TRUE(lines().contains(" '" + y + "' is the MPEG file itself, it can not be overwritten!"))
            << output.toStdString();
        EXPECT_TRUE(lines().contains(" '" + y + "' is an MPEG file of this run, '" + mp3Data
                                     + "' can not be converted to it!"))
            << output.toStdString();
        EXPECT_EQ(lines().last(), "0 done, 0 skipped, 2 failed.");
        EXPECT_TRUE(EntryFolder::read(y) == before) << "the input is gone";
    }
}

TEST_F(ConvertCommandTest, WithSixtyFourOpenFilesAThousandJobsConvertThreeHundredFiles)
{
    const QString first = files.mp3("tree/f0.mp3", {"-b", "128"}, 0.1);
    for (int i = 1; i < 300; ++i)
        files.copy(first, QString("tree/f%1.mp3").arg(i));
    const QString out = files.path("out");
    brisko.setChildProcessModifier([] {
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    EXPECT_EQ(run({"--jobs", "1000", "--output-folder", out, files.path("tree")}), 0) << output.toStdString();
    EXPECT_EQ(lines().last(), "300 done, 0 skipped, 0 failed.") << output.toStdString();
    // Told once, for the open files or, on a machine of few cores, for the cores.
    const QStringList told = lines().filter(QRegularExpression(
        "^brisko: decoding [0-9]+ files at once, not 1000: (the process may open 64 files \\(ulimit -n\\)"
        "|more would only wait for the ([0-9]+ cores|one core))\\.$"));
    EXPECT_EQ(told.size(), 1) << output.toStdString();
    const qint64 frames = WaveCheck::Of(out + "/f0.WAV").frames();
    EXPECT_GT(frames, 0);
    for (int i = 0; i < 300; ++i) {
        const WaveCheck wave = WaveCheck::Of(out + QString("/f%1.WAV").arg(i));
        ASSERT_TRUE(wave.sizesAgree()) << i;
        ASSERT_EQ(wave.frames(), frames) << i;
    }
}

// The tags as ffprobe reads them from a wave file.
QMap<QString, QString> FfprobeTags(const QString& wave)
{
    // ffprobe is an independent reader. Its JSON lists the tags under "format", and an object
    // without tags gives an empty map.
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "json", wave});
    EXPECT_TRUE(ffprobe.waitForFinished(30000));
    const QJsonObject tags =
        QJsonDocument::fromJson(ffprobe.readAllStandardOutput())["format"].toObject()["tags"].toObject();
    QMap<QString, QString> all;
    for (auto it = tags.begin(); it != tags.end(); ++it)
        all[it.key()] = it.value().toString();
    return all;
}

TEST_F(ConvertCommandTest, TheWaveFilesCarryTheSourcesTagsAfterTheSamples)
{
    // The fixture copied the environment before this line, so the setting reaches lame but not the
    // program under test.
    qputenv("LC_ALL", "C.UTF-8"); // lame takes its texts in the locale's encoding
    // The title has letters outside Latin-1, so it survives only if the UTF-16 of the tag is
    // converted and not cut to single bytes.
    const QString v2 = files.mp3("v2.mp3", {"-b", "128", "--add-id3v2", "--id3v2-utf16", "--tt", "\u017b\u00f3\u0142w",
                                            "--ta", "\u00c4rtist", "--tl", "An album", "--ty", "2001", "--tc",
                                            "A comment", "--tn", "3/12", "--tg", "Jazz"});
    // lame writes the ID3v1 texts in ISO-8859-1: "Caf\u00e9" is the byte 0xE9 there.
    const QString v1 = files.mp3(
        "v1.mp3", {"-b", "128", "--id3v1-only", "--tt", "Caf\u00e9", "--ta", "Someone", "--tn", "7", "--tg", "Rock"});
    const QString none = mp3("none.mp3");
    ASSERT_EQ(run({v2, v1, none}), 0) << output.toStdString();

    const QMap<QString, QString> expectedV2{
        {"title", "\u017b\u00f3\u0142w"}, {"artist", "\u00c4rtist"}, {"album", "An album"}, {"date", "2001"},
        {"comment", "A comment"},         {"track", "3/12"},         {"genre", "Jazz"}};
    EXPECT_EQ(FfprobeTags(waveOf(v2)), expectedV2);
    // The ID3v1 tag has no album, year or comment here, and the map must not hold empty entries
    // for them.
    const QMap<QString, QString> expectedV1{
        {"title", "Caf\u00e9"}, {"artist", "Someone"}, {"track", "7"}, {"genre", "Rock"}};
    EXPECT_EQ(FfprobeTags(waveOf(v1)), expectedV1);

    const WaveCheck tagged = WaveCheck::Of(waveOf(v2));
    EXPECT_TRUE(tagged.sizesAgree());
    EXPECT_EQ(tagged.frames(), referenceFrames(v2)) << "the samples are all there, before the tags";
    EXPECT_EQ(tagged.info.value("INAM"), QString("\u017b\u00f3\u0142w").toUtf8());
    EXPECT_EQ(tagged.info.value("ITRK"), "3/12");
    EXPECT_EQ(tagged.info.value("IPRD"), "An album");
    // The RIFF header takes 12 bytes and the format chunk 8 + 16, so the data chunk begins at byte
    // 36 and the samples at 44. Tags placed in front would move both.
    EXPECT_EQ(EntryFolder::read(waveOf(v2)).mid(36, 4), "data") << "the 44-byte header stays where it was";
    const WaveCheck untagged = WaveCheck::Of(waveOf(none));
    EXPECT_TRUE(untagged.sizesAgree());
    EXPECT_TRUE(untagged.info.isEmpty());
    // Without tags nothing may follow the samples. Since 16-bit samples always fill an even number
    // of bytes, no padding byte is needed either.
    EXPECT_EQ(untagged.fileSize, 44 + untagged.dataSize);

    // The first run left v2.WAV behind, so --overwrite is needed for this one to write it again.
    ASSERT_EQ(run({"--overwrite", "--no-tags", v2}), 0) << output.toStdString();
    const WaveCheck bare = WaveCheck::Of(waveOf(v2));
    EXPECT_TRUE(bare.info.isEmpty());
    EXPECT_EQ(bare.fileSize, 44 + bare.dataSize);
    EXPECT_TRUE(FfprobeTags(waveOf(v2)).isEmpty());
}

} // namespace
