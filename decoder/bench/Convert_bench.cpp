// A batch of 20 real MP3 files converted to WAVE files, side by side in one run, rounds alternating:
//   1. `brisko --convert --jobs 1` (the program, one file at a time) against `mpg123 -w` run on the
//      same files one after the other (target: at most 1.05 times); batch-vs-mpg123.sh measures
//      the run on every core;
//   2. the conversion window's run against the command line's run, both in this process (target:
//      at most 2 % more). The window closes 200 ms after its last file by design; that delay is
//      printed on its own and left out of the ratio.
// Every run writes new wave files (the last run's are removed first, untimed): replacing a file
// costs the file system more than making one, and by an amount that varies from run to run. The
// two of a pair take turns at going first, so that neither always follows the other.
//   convert_bench [WORK_FOLDER]    (default: a new temporary folder)
#include "bench/BenchTiming.h"
#include "bench/BenchWindows.h"
#include "bench/ProgramRun.h"
#include "cli/ConsoleConversion.h"
#include "cli/ConvertCommand.h"
#include "forms/ConvProc.h"
#include "xaudio/XaudioPlayer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr int kFiles = 20;
constexpr int kSources = 4;  // distinct recordings, copied under 20 names
constexpr int kSeconds = 90; // each
constexpr int kRounds = 9;

void Fail(const char* what)
{
    std::fprintf(stderr, "convert_bench: %s\n", what);
    std::exit(1);
}

// Runs the program to its end, its output discarded; it must succeed.
void Spawn(const QStringList& command)
{
    if (!RunQuietly(command))
        Fail(qPrintable(command.first()));
}

QStringList MakeFiles(const QDir& folder)
{
    QStringList sources;
    for (int i = 0; i < kSources; ++i) {
        const QString wave = folder.filePath(QStringLiteral("source%1.wav").arg(i));
        const QString mp3 = folder.filePath(QStringLiteral("source%1.mp3").arg(i));
        if (QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", wave, "synth", QString::number(kSeconds), "sine",
                                      QString::number(220 + 55 * i), "sine", QString::number(330 + 40 * i), "pinknoise",
                                      "vol", "0.5"})
                != 0
            || QProcess::execute("lame", {"--quiet", "-b", "128", wave, mp3}) != 0)
            Fail("cannot make the MP3 files (sox, lame)");
        QFile::remove(wave);
        sources << mp3;
    }
    QStringList files;
    for (int i = 0; i < kFiles; ++i) {
        const QString path = folder.filePath(QStringLiteral("track%1.mp3").arg(i, 2, 10, QChar(u'0')));
        QFile::copy(sources[i % kSources], path);
        files << path;
    }
    return files;
}

QString WaveOf(const QString& mp3)
{
    return mp3.left(mp3.size() - 4) + QStringLiteral(".WAV");
}

void RemoveWaves(const QStringList& files)
{
    for (const QString& file : files)
        QFile::remove(WaveOf(file));
}

// The time of `run`, which writes the files' wave files anew.
template <typename Run>
double FreshRun(const QStringList& files, Run run)
{
    RemoveWaves(files);
    return run();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The conversion window's run of the files, to the end of its last file's input.
double WindowRun(TConvForm& form, const QStringList& files, double& closeDelay)
{
    std::vector<std::unique_ptr<TFileParam>> entries;
    std::vector<TFileParam*> runList;
    for (const QString& file : files) {
        auto entry = std::make_unique<TFileParam>();
        entry->FullPath = file;
        entry->FileName = QFileInfo(file).fileName();
        entry->WaveFile = WaveOf(file);
        runList.push_back(entry.get());
        entries.push_back(std::move(entry));
    }
    ErrorLines errors;
    bool overwritePrompt = false;
    int ended = 0;
    std::chrono::steady_clock::time_point lastEnd;
    const auto connection = QObject::connect(form.XaudioPlayer, &TXaudioPlayer::OnNotifyPlayerState, &form,
                                             [&](int state) {
                                                 if (state == XA_PLAYER_EOF && ++ended == kFiles)
                                                     lastEnd = std::chrono::steady_clock::now();
                                             });
    const auto start = std::chrono::steady_clock::now();
    const ConversionRun& run = form.Execute(runList, errors, overwritePrompt);
    const auto closed = std::chrono::steady_clock::now();
    QObject::disconnect(connection);
    if (run.GetDoneCount() != kFiles || !errors.lines.isEmpty())
        Fail("the window's run did not convert every file");
    closeDelay = Seconds(closed - lastEnd);
    return Seconds(lastEnd - start);
}

double CommandLineRun(const QStringList& files)
{
    std::ostringstream discarded;
    int status = 0;
    const double seconds = TimeOf([&] {
        status = RunConvertCommand(QStringList{"--convert", "--jobs", "1", "--overwrite"} + files, discarded, discarded,
                                   nullptr, false);
    });
    if (status != 0)
        Fail("the command line's run failed");
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    ShowWindowsOffscreen();
    QApplication app(argc, argv);
    QTemporaryDir temporary;
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path());
    folder.mkpath(".");
    std::printf("making %d MP3 files of %d s (128 kbit/s) in %s ...\n", kFiles, kSeconds, qPrintable(folder.path()));
    const QStringList files = MakeFiles(folder);
    const QString brisko = QCoreApplication::applicationDirPath() + "/brisko";

    QStringList command{brisko, "--convert", "--jobs", "1", "--overwrite"};
    command += files;
    const auto mpg123 = [&] {
        for (const QString& file : files)
            Spawn({"mpg123", "-q", "-w", WaveOf(file), file});
    };
    TConvForm form;
    std::vector<double> program, reference, window, commandLine, closeDelays;
    Spawn(command); // the files into the page cache
    for (int round = 0; round < kRounds; ++round) {
        const bool ours = round % 2 == 0; // which of a pair goes first
        const auto programRun = [&] {
            program.push_back(FreshRun(files, [&] { return TimeOf([&] { Spawn(command); }); }));
        };
        const auto referenceRun = [&] { reference.push_back(FreshRun(files, [&] { return TimeOf(mpg123); })); };
        const auto windowRun = [&] {
            double closeDelay = 0;
            window.push_back(FreshRun(files, [&] { return WindowRun(form, files, closeDelay); }));
            closeDelays.push_back(closeDelay);
        };
        const auto commandLineRun = [&] {
            commandLine.push_back(FreshRun(files, [&] { return CommandLineRun(files); }));
        };
        for (const auto& run :
             ours ? std::vector<std::function<void()>>{programRun, referenceRun, windowRun, commandLineRun}
                  : std::vector<std::function<void()>>{referenceRun, programRun, commandLineRun, windowRun})
            run();
    }
    RemoveWaves(files);

    std::printf("%d files, %d s each, median of %d rounds:\n", kFiles, kSeconds, kRounds);
    std::printf("  brisko --convert %.3f s   mpg123 -w one after the other %.3f s   ratio %.3f (target <= 1.05)\n",
                Median(program), Median(reference), Median(program) / Median(reference));
    std::printf("  window's run %.3f s   command line's run %.3f s   ratio %.3f (target <= 1.02)\n", Median(window),
                Median(commandLine), Median(window) / Median(commandLine));
    std::printf("  the window then closes after %.3f s (its 200 ms close timer and the output's close)\n",
                Median(closeDelays));
    return 0;
}
