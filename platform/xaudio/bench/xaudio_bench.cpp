// Converting a 10-minute 128 kbit/s MP3 to WAVE through the library (xaudio_convert) side by side
// with mpg123 -w, in one run: prints the time ratio (target <= 1.05) and the peak memory of a short
// and a long conversion (which must not grow with the file's length).
//   xaudio_bench [WORK_FOLDER]    (default: a new folder under /tmp)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
// peakKiB takes ru_maxrss as it comes, which Linux counts in KiB.
struct Run {
    double seconds;
    long peakKiB;
};

// Runs argv to its end and measures its wall time and peak resident memory.
Run measure(const std::vector<std::string>& args)
{
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn. The
    // const_cast only serves the signature, which wants char*.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Taken before the spawn, so process start and library loading count for both programs alike.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // A name without a slash, such as mpg123, is looked up in PATH. The call returns an error
    // number instead of setting errno.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child. getrusage(RUSAGE_CHILDREN) would give the largest
    // peak of all children so far, and a short run after a long one would show the long one's
    // memory.
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A run that broke off has no meaningful time or memory, so the whole benchmark ends here.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return {seconds, usage.ru_maxrss};
}

// Makes a stereo MP3 of the given length with sox and lame, or returns the one already in the
// folder. The intermediate WAVE file is deleted once it is encoded.
std::string makeStream(const std::filesystem::path& folder, int seconds)
{
    const auto source = (folder / ("source" + std::to_string(seconds) + ".wav")).string();
    const auto stream = (folder / ("music" + std::to_string(seconds) + ".mp3")).string();
    if (!std::filesystem::exists(stream)) {
        const std::string make = "sox -n -r 44100 -c 2 '" + source + "' synth " + std::to_string(seconds)
                               + " sine 220 sine 330 pinknoise vol 0.5 && lame --quiet -b 128 '" + source + "' '"
                               + stream + "' && rm '" + source + "'";
        if (std::system(make.c_str()) != 0) {
            std::fprintf(stderr, "cannot make the test stream\n");
            std::exit(1);
        }
    }
    return stream;
}

// Works on its own sorted copy and needs at least one value. With five values it takes index 2: of
// 1.0, 1.1, 1.2, 1.3 and 4.0 it gives 1.2, so one disturbed run doesn't count.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    // The process ID keeps the default folders of simultaneous runs apart.
    const std::filesystem::path folder = argc > 1 ? argv[1]
                                                  : std::filesystem::temp_directory_path()
                                                        / ("xaudio-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string convert = (std::filesystem::path(argv[0]).parent_path() / "xaudio_convert").string();
    const std::string longStream = makeStream(folder, 600), shortStream = makeStream(folder, 20);
    const std::string oursWav = (folder / "ours.wav").string(), refWav = (folder / "reference.wav").string();

    // Odd, so that median() has a true middle value.
    constexpr int Rounds = 5;
    std::vector<double> ours, reference;
    long oursLongPeak = 0, refLongPeak = 0;
    measure({convert, longStream, oursWav}); // warm the file cache
    for (int i = 0; i < Rounds; ++i) {       // alternating, so that both see the same machine
        const Run a = measure({convert, longStream, oursWav});
        const Run b = measure({"mpg123", "-q", "-w", refWav, longStream});
        ours.push_back(a.seconds);
        reference.push_back(b.seconds);
        oursLongPeak = std::max(oursLongPeak, a.peakKiB);
        refLongPeak = std::max(refLongPeak, b.peakKiB);
    }
    // One run is enough here: only the memory of the short file is used, not its time.
    const long oursShortPeak = measure({convert, shortStream, oursWav}).peakKiB;
    const long refShortPeak = measure({"mpg123", "-q", "-w", refWav, shortStream}).peakKiB;

    // Above 1 the library is slower: 2.1 s against 2.0 s gives 1.05. The figure is only printed;
    // missing the target doesn't change the exit code.
    const double timeRatio = median(ours) / median(reference);
    std::printf("10-minute 128 kbit/s MP3 to WAVE, median of %d rounds:\n", Rounds);
    std::printf("  library (xaudio_convert) %.3f s   mpg123 -w %.3f s   time ratio %.3f (target <= 1.05)\n",
                median(ours), median(reference), timeRatio);
    std::printf("peak memory, 20 s file vs 10-minute file:\n");
    std::printf("  library %ld KiB vs %ld KiB: ratio long/short %.3f\n", oursShortPeak, oursLongPeak,
                static_cast<double>(oursLongPeak) / static_cast<double>(oursShortPeak));
    std::printf("  mpg123  %ld KiB vs %ld KiB: ratio long/short %.3f\n", refShortPeak, refLongPeak,
                static_cast<double>(refLongPeak) / static_cast<double>(refShortPeak));
    std::printf("  library/mpg123 peak memory ratio (10-minute file) %.3f\n",
                static_cast<double>(oursLongPeak) / static_cast<double>(refLongPeak));
    // Only the WAVE files go. The MP3 streams stay, so a later run with the same folder needn't
    // encode them again.
    std::filesystem::remove(oursWav);
    std::filesystem::remove(refWav);
    return 0;
}
