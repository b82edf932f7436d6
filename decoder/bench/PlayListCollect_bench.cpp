// Collecting a playlist of 100,000 distinct MP3 files for "brisko --convert" against reading the
// same playlist file alone, side by side; both from the page cache. The collection reads every file
// once and leaves out repeats, so it may cost what the reads cost, but not grow with the square of
// the entries.
#include "bench/BenchTiming.h"
#include "cli/ConvertCollection.h"
#include "filelist/PlayList.h"
#include "reader/Kelpie.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEntries = 100000;
constexpr int kRounds = 3;
constexpr double kTarget = 1.5; // collect / (playlist read + the reader on every file)

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // One real stream under many names: links take no room of their own.
    const QString stream = QStringLiteral(MPEG_CORPUS_DIR "/l3-si.bit");
    QByteArray list;
    for (int i = 0; i < kEntries; ++i) {
        const QString name = QStringLiteral("song%1.mp3").arg(i, 6, 10, QLatin1Char('0'));
        if (!QFile::link(stream, dir.filePath(name))) {
            std::fprintf(stderr, "cannot link %s\n", qPrintable(dir.filePath(name)));
            return 1;
        }
        list += name.toUtf8() + "\r\n";
    }
    const QString playList = dir.filePath(QStringLiteral("all.m3u"));
    QFile out(playList);
    if (!out.open(QIODevice::WriteOnly) || out.write(list) != list.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(playList));
        return 1;
    }
    out.close();

    QStringList named;
    std::size_t collected = 0;
    TMPEGAudio reader;
    const auto readPlayList = [&] {
        named.clear();
        LoadPlayList(playList, named);
    };
    const auto readEveryFile = [&] {
        for (const QString& path : named) {
            reader.Clear();
            reader.SetFileName(path);
        }
    };
    const auto collect = [&] { collected = CollectInputs({playList}).entries.size(); };

    readPlayList();
    readEveryFile(); // brings the files into the page cache
    double readTime = 1e9;
    double filesTime = 1e9;
    double collectTime = 1e9;
    for (int round = 0; round < kRounds; ++round) { // alternating, so that all see the same machine
        readTime = std::min(readTime, TimeOf(readPlayList));
        filesTime = std::min(filesTime, TimeOf(readEveryFile));
        collectTime = std::min(collectTime, TimeOf(collect));
    }
    if (named.size() != kEntries || collected != std::size_t(kEntries)) {
        std::fprintf(stderr, "expected %d entries, the playlist gave %lld and the collection %zu\n", kEntries,
                     static_cast<long long>(named.size()), collected);
        return 1;
    }

    const double peer = readTime + filesTime;
    const double ratio = collectTime / peer;
    std::printf("a playlist of %d distinct MP3 files, from the page cache (best of %d):\n", kEntries, kRounds);
    std::printf("  reading the playlist file            %8.3f s  %6.1f us an entry\n", readTime,
                readTime * 1e6 / kEntries);
    std::printf("  the reader on every file it names    %8.3f s  %6.1f us an entry\n", filesTime,
                filesTime * 1e6 / kEntries);
    std::printf("  collecting it for brisko --convert   %8.3f s  %6.1f us an entry\n", collectTime,
                collectTime * 1e6 / kEntries);
    std::printf("  ratio collect/playlist read          %8.2f\n", collectTime / readTime);
    std::printf("  ratio collect/(playlist + reader)    %8.2f    (target <= %.2f: %s)\n", ratio, kTarget,
                ratio <= kTarget ? "met" : "NOT MET");
    return 0;
}
