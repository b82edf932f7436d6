// Adding 1000 real MP3 files to the main window's list against the reader alone on the same files,
// side by side, both from the page cache; and how often the window repainted meanwhile.
#include "app/Startup.h"
#include "bench/BenchTiming.h"
#include "bench/BenchWindows.h"
#include "desktop/Forms.h"
#include "forms/briskomain.h"
#include "loops/EventPump.h"
#include "reader/Kelpie.h"
#include "settings/BriskoComm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFiles = 1000;
constexpr int kRounds = 5;
constexpr double kTarget = 1.5;
constexpr int kTaggedEvery = 10; // every tenth file carries a cover picture in front
constexpr int kCoverBytes = 256 * 1024;

// Real streams of the corpus in testdata/mpeg-corpus: MPEG 1 and 2 Layer III, constant and variable bit rate.
const char* const kStreams[] = {
    "l3-he_32khz.bit",
    "l3-he_44khz.bit",
    "l3-he_48khz.bit",
    "l3-si.bit",
    "l3-test45.bit",
    "l3-test46.bit",
    "M2L3_bitrate_22_all.bit",
    "l3-nonstandard-sin1k0db_lame_vbrtag.bit",
    "performance/MEANDR_PHASE90.mp3",
    "performance/MIPSTest.mp3",
};

// An ID3 version 2 tag holding `size` bytes of picture-like data, which the reader scans through
// (it doesn't skip such tags): bytes without a sync pattern.
QByteArray CoverTag(int size)
{
    QByteArray tag("ID3\x03\x00\x00", 6);
    const int body = size - 10;
    for (int shift : {21, 14, 7, 0})
        tag.append(char((body >> shift) & 0x7F));
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < body; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        tag.append(char(uint8_t(state >> 32) & 0x7F));
    }
    return tag;
}

// Counts the list's paint events and the longest wait between two turns of the event loop.
class Liveliness : public QObject {
public:
    explicit Liveliness(QWidget* painted)
    {
        painted->installEventFilter(this);
        ticker_.setInterval(5);
        QObject::connect(&ticker_, &QTimer::timeout,
                         [this] { longestGapMs = std::max(longestGapMs, sinceTick_.restart()); });
    }
    void Start()
    {
        paints = 0;
        longestGapMs = 0;
        sinceTick_.start();
        ticker_.start();
    }
    void Stop()
    {
        ticker_.stop();
        longestGapMs = std::max(longestGapMs, sinceTick_.elapsed());
    }

    int paints = 0;
    qint64 longestGapMs = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QTimer ticker_;
    QElapsedTimer sinceTick_;
};

} // namespace

int main(int argc, char** argv)
{
    const BenchApplication bench(argc, argv);

    const QByteArray cover = CoverTag(kCoverBytes);
    QStringList paths;
    for (int i = 0; i < kFiles; ++i) {
        const QString source = QStringLiteral(MPEG_CORPUS_DIR "/")
                             + QString::fromLatin1(kStreams[i % std::size(kStreams)]);
        const QString path = bench.FilePath(QStringLiteral("song%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
        QFile in(source);
        QFile out(path);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)
            || (i % kTaggedEvery == 0 && out.write(cover) != cover.size()) || out.write(in.readAll()) <= 0) {
            std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(source), qPrintable(path));
            return 1;
        }
        paths << path;
    }

    const auto forms = StartBrisko();
    MainForm->show();
    Liveliness liveliness(MainForm->FileListView->viewport());
    TMPEGAudio reader;
    int mpegFiles = 0;
    // The reader alone runs without the window's event hook, the add with it.
    const auto readAlone = [&] {
        SetDispatchPendingMessagesHook(nullptr);
        mpegFiles = 0;
        for (const QString& path : paths) {
            reader.Clear();
            reader.SetFileName(path);
            const TMPEGAudioInfo copy = reader.Info;
            mpegFiles += IsMPEGAudio(copy) ? 1 : 0;
        }
        SetDispatchPendingMessagesHook(ProcessEventsNowAndThen);
    };
    const auto addToList = [&] {
        liveliness.Start();
        MainForm->AddFiles(paths);
        liveliness.Stop();
    };
    const auto emptyList = [] {
        MainForm->ClearActionExecute();
        QApplication::processEvents();
    };

    readAlone(); // brings the files into the page cache
    double readTime = 1e9;
    double addTime = 1e9;
    int paints = 0;
    qint64 longestGapMs = 0;
    for (int round = 0; round < kRounds; ++round) { // alternating, so both see the same machine
        readTime = std::min(readTime, TimeOf(readAlone));
        emptyList();
        const double time = TimeOf(addToList);
        if (time < addTime) {
            addTime = time;
            paints = liveliness.paints;
            longestGapMs = liveliness.longestGapMs;
        }
    }
    const int rows = MainForm->FileListView->topLevelItemCount();
    if (rows != kFiles || mpegFiles != kFiles) {
        std::fprintf(stderr, "expected %d readable files and rows, got %d and %d\n", kFiles, mpegFiles, rows);
        return 1;
    }

    const double ratio = addTime / readTime;
    std::printf("%d real MP3 files (%zu corpus streams, every %dth behind a %d KiB picture tag), from the page "
                "cache (best of %d):\n",
                kFiles, std::size(kStreams), kTaggedEvery, kCoverBytes / 1024, kRounds);
    std::printf("  reader alone                 %8.3f s  %7.1f us a file\n", readTime, readTime * 1e6 / kFiles);
    std::printf("  AddFiles into the main list  %8.3f s  %7.1f us a file\n", addTime, addTime * 1e6 / kFiles);
    std::printf("  ratio add/reader             %8.2f    (target <= %.2f: %s)\n", ratio, kTarget,
                ratio <= kTarget ? "met" : "NOT MET");
    std::printf("  during the add: %d repaints of the list, longest wait between event-loop turns %lld ms\n", paints,
                static_cast<long long>(longestGapMs));
    return 0;
}
