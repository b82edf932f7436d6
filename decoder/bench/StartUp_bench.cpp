// The start of a command-line run, side by side in one run, rounds alternating:
//   1. `brisko --info` on a 1-second MP3 against `mpg123 -t` (decode to nothing) on the same file;
//   2. `orvello --formats` on a 1-second WAV against the same `mpg123 -t`, and against `lame --help`
//      for the start of the peer encoder alone, which reads no file.
// Target: each of ours at most 3 times `mpg123 -t`. Both programs and their settings files are
// started as a user would, with the settings in a scratch folder. Prints the medians and ratios;
// exits 1 when a ratio is above its target.
//   startup_bench [ROUNDS]    (default: 300)
#include "bench/BenchTiming.h"
#include "bench/ProgramRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kTarget = 3.0;

void Fail(const char* what)
{
    std::fprintf(stderr, "startup_bench: %s\n", what);
    std::exit(1);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Contender {
    const char* name;
    QStringList command;
    std::vector<double> times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    QTemporaryDir dir;
    qputenv("HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    const QString wave = dir.filePath("second.wav");
    const QString mp3 = dir.filePath("second.mp3");
    if (QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wave, "synth", "1", "sine", "440"}) != 0
        || QProcess::execute("lame", {"--quiet", "-b", "128", wave, mp3}) != 0)
        Fail("cannot make the 1-second files (sox, lame)");

    const QString folder = QCoreApplication::applicationDirPath();
    std::vector<Contender> contenders = {
        {"mpg123 -t", {"mpg123", "-q", "-t", mp3}, {}},
        {"brisko --info", {folder + "/brisko", "--info", mp3}, {}},
        {"orvello --formats", {folder + "/orvello", "--formats", wave}, {}},
        {"lame --help", {"lame", "--help"}, {}},
    };
    for (Contender& contender : contenders) // the programs and libraries into the page cache
        for (int i = 0; i < 3; ++i)
            if (!RunQuietly(contender.command))
                Fail(contender.name);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < contenders.size(); ++i) {
            // Each round starts with another contender, so that none always follows the same one.
            Contender& contender = contenders[(i + size_t(round)) % contenders.size()];
            contender.times.push_back(TimeOf([&] {
                if (!RunQuietly(contender.command))
                    Fail(contender.name);
            }));
        }

    const double peer = Median(contenders[0].times);
    std::printf("%d rounds; median start-to-end times:\n", rounds);
    for (const Contender& contender : contenders)
        std::printf("  %-18s %7.2f ms  %5.2f x mpg123 -t\n", contender.name, 1000 * Median(contender.times),
                    Median(contender.times) / peer);
    const double lame = Median(contenders[3].times);
    std::printf("orvello --formats / lame --help: %.2f\n", Median(contenders[2].times) / lame);
    bool met = true;
    for (size_t i : {size_t(1), size_t(2)}) {
        const double ratio = Median(contenders[i].times) / peer;
        std::printf("%s / mpg123 -t: %.2f (target: at most %.1f)%s\n", contenders[i].name, ratio, kTarget,
                    ratio <= kTarget ? "" : "  MISSED");
        met = met && ratio <= kTarget;
    }
    return met ? 0 : 1;
}
