// Scanning a file without MPEG audio against a plain buffered read of the same file, both from the
// page cache, side by side; and which bytes the reader fetches from a typical real stream.
#include "bench/BenchTiming.h"
#include "loops/EventPump.h"
#include "reader/Kelpie.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int64_t kFileSize = 256LL << 20;
constexpr size_t kChunk = 64 * 1024;
constexpr int kRounds = 5;

// Noise with no sync pattern (a 0xFF byte is never followed by one of 0xE0 or more), and every
// 64 KiB a lone valid frame header with nothing one frame later, so the scan meets candidates it
// rejects and reads the file to its end.
bool WriteNoise(const QString& path)
{
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    std::vector<uint8_t> chunk(kChunk);
    uint64_t state = 0x9E3779B97F4A7C15u;
    uint8_t previous = 0;
    bool ok = true;
    for (int64_t written = 0; written < kFileSize && ok; written += int64_t(kChunk)) {
        for (auto& byte : chunk) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            byte = uint8_t(state >> 32);
            if (previous == 0xFF && byte >= 0xE0)
                byte &= 0x7F;
            previous = byte;
        }
        const uint8_t header[] = {0xFF, 0xFB, 0x90, 0x00, 0x00};
        std::copy(std::begin(header), std::end(header), chunk.begin() + 1000);
        previous = chunk.back();
        ok = std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
    }
    return std::fclose(out) == 0 && ok;
}

int64_t PlainRead(const QString& path)
{
    std::FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return -1;
    std::vector<char> buffer(kChunk);
    int64_t total = 0;
    for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
        total += int64_t(got);
    std::fclose(in);
    return total;
}

double MiBPerSecond(double seconds)
{
    return double(kFileSize) / (1 << 20) / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("noise.bin");
    if (!dir.isValid() || !WriteNoise(path)) {
        std::fprintf(stderr, "cannot write the test file in %s\n", qPrintable(dir.path()));
        return 1;
    }
    if (PlainRead(path) != kFileSize) { // also brings the file into the page cache
        std::fprintf(stderr, "cannot read the test file back\n");
        return 1;
    }

    TMPEGAudio reader;
    int64_t dispatches = 0;
    const auto scan = [&] {
        dispatches = 0;
        reader.Clear();
        reader.SetFileName(path);
    };
    SetDispatchPendingMessagesHook([&dispatches] { ++dispatches; });
    double readTime = 1e9;
    double scanTime = 1e9;
    for (int round = 0; round < kRounds; ++round) { // alternating, so both see the same machine
        readTime = std::min(readTime, TimeOf([&] { PlainRead(path); }));
        scanTime = std::min(scanTime, TimeOf(scan));
    }
    if (reader.IsMPEGAudio() || dispatches != kFileSize / 300) {
        std::fprintf(stderr, "the scan did not read the whole file as expected\n");
        return 1;
    }
    SetDispatchPendingMessagesHook(ProcessEventsNowAndThen); // as Brisko installs it
    const double eventScanTime = TimeOf(scan);
    SetDispatchPendingMessagesHook(nullptr);

    std::printf("256 MiB without MPEG audio, from the page cache (best of %d):\n", kRounds);
    std::printf("  plain buffered read (64 KiB)     %8.3f s  %8.0f MiB/s\n", readTime, MiBPerSecond(readTime));
    std::printf("  header scan, counting hook       %8.3f s  %8.0f MiB/s\n", scanTime, MiBPerSecond(scanTime));
    std::printf("  ratio scan/read speed            %8.2f    (target >= 0.50)\n", readTime / scanTime);
    std::printf("  header scan, Brisko's event hook %8.3f s  %8.0f MiB/s  (once; %lld dispatches)\n", eventScanTime,
                MiBPerSecond(eventScanTime), static_cast<long long>(kFileSize / 300));

    const QString typical = QStringLiteral(MPEG_CORPUS_DIR "/performance/MEANDR_PHASE0.mp3");
    reader.Clear();
    reader.SetFileName(typical);
    int64_t fetched = 0;
    std::printf("\n%s (%lld bytes, %s): fetched", qPrintable(QFileInfo(typical).fileName()),
                static_cast<long long>(reader.Info.FileLength), reader.IsMPEGAudio() ? "MPEG audio" : "not MPEG audio");
    for (const FileByteRange& range : reader.LastRangesRead()) {
        std::printf(" [%lld, %lld)", static_cast<long long>(range.offset),
                    static_cast<long long>(range.offset + range.length));
        fetched += range.length;
    }
    std::printf(", %lld bytes in all; first frame at %lld, %u bytes long\n", static_cast<long long>(fetched),
                static_cast<long long>(reader.FirstFramePos), reader.Info.FrameLength);
    return 0;
}
