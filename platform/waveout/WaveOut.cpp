#include "waveout/WaveOut.h"

#include "audio/SinkFeeder.h"
#include "audio/SinkThread.h"
#include "waveout/WaveOutConversion.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include <cstring>
#include <deque>
#include <mutex>

struct WaveOut::Impl {
    std::unique_ptr<WaveOutConversion> conversion;
    BlockDone onBlockDone;
    std::unique_ptr<SinkThread> thread;
    std::unique_ptr<SinkFeeder> feeder; // created, used and destroyed on `thread`

    mutable std::mutex mutex;
    std::deque<QByteArray> blocks; // in the device's format, in order
    qsizetype frontTaken = 0;      // bytes of the first block the device has taken
    bool failed = false;           // the device went away

    // The device takes all it asks for: the blocks' samples, then silence.
    qint64 pull(char* data, qint64 max)
    {
        qint64 copied = 0;
        int done = 0;
        {
            std::lock_guard lock(mutex);
            while (copied < max && !blocks.empty()) {
                const QByteArray& front = blocks.front();
                // With max 1000 and blocks of 600 and 700 bytes, the first pass takes 600 and
                // drops that block; the second takes 400 and leaves frontTaken at 400 for the next
                // pull.
                const qint64 count = std::min<qint64>(max - copied, front.size() - frontTaken);
                std::memcpy(data + copied, front.constData() + frontTaken, static_cast<size_t>(count));
                copied += count;
                frontTaken += count;
                if (frontTaken == front.size()) {
                    blocks.pop_front();
                    frontTaken = 0;
                    ++done;
                }
            }
        }
        // Unsigned 8-bit samples have their midpoint at 0x80; zero bytes would be the lowest level
        // there, not silence.
        const char silence = conversion->deviceFormat().sampleFormat() == QAudioFormat::UInt8 ? '\x80' : '\0';
        std::memset(data + copied, silence, static_cast<size_t>(max - copied));
        // Called after the lock is released: the callback may write, and write takes the same
        // mutex.
        if (onBlockDone)
            for (; done > 0; --done)
                onBlockDone();
        return max;
    }

    // On `thread`: a new sink, so that nothing an earlier one buffered is heard.
    void startFeeder()
    {
        feeder = std::make_unique<SinkFeeder>(conversion->deviceFormat(),
                                              [this](char* data, qint64 max) { return pull(data, max); });
        QObject::connect(feeder.get(), &SinkFeeder::failed, feeder.get(), [this] {
            std::lock_guard lock(mutex);
            failed = true;
            blocks.clear();
            frontTaken = 0;
        });
        feeder->start();
    }

    void dropBlocks()
    {
        std::lock_guard lock(mutex);
        blocks.clear();
        frontTaken = 0;
    }
};

WaveOut::WaveOut()
    : d(std::make_unique<Impl>())
{
}

WaveOut::~WaveOut()
{
    close();
}

WaveOutResult WaveOut::open(std::span<const std::uint8_t> format, BlockDone onBlockDone)
{
    if (isOpen())
        return WaveOutResult::AlreadyOpen;
    if (!QCoreApplication::instance())
        return WaveOutResult::NoDevice;
    auto conversion = conversionFor(format);
    if (!conversion)
        return WaveOutResult::BadFormat;

    d->conversion = std::move(conversion);
    d->onBlockDone = std::move(onBlockDone);
    d->failed = false;
    d->thread = std::make_unique<SinkThread>(QStringLiteral("wave output"));
    WaveOutResult result = WaveOutResult::Ok;
    d->thread->run([&] {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) {
            result = WaveOutResult::NoDevice;
        } else if (!device.isFormatSupported(d->conversion->deviceFormat())) {
            result = WaveOutResult::BadFormat;
        } else {
            try {
                d->startFeeder();
            } catch (const AudioError&) {
                // startFeeder stores the feeder before starting it, so one whose start threw is
                // still held and has to go here, on its own thread.
                d->feeder.reset();
                result = WaveOutResult::NoDevice;
            }
        }
    });
    // The thread already exists, so without this isOpen would be true after a failed open.
    if (result != WaveOutResult::Ok)
        close();
    return result;
}

WaveOutResult WaveOut::write(std::span<const std::uint8_t> block)
{
    if (!isOpen())
        return WaveOutResult::NotOpen;
    QByteArray samples = d->conversion->convert(block);
    std::lock_guard lock(d->mutex);
    if (d->failed)
        return WaveOutResult::NoDevice;
    // A block that completes no frame queues nothing: the first 4 bytes of 24-bit stereo, with its
    // 6-byte frames, wait in the conversion, and no onBlockDone follows for them.
    if (!samples.isEmpty())
        d->blocks.push_back(std::move(samples));
    return WaveOutResult::Ok;
}

WaveOutResult WaveOut::reset()
{
    if (!isOpen())
        return WaveOutResult::NotOpen;
    // Emptied first, so that the new feeder doesn't start with the old blocks.
    d->dropBlocks();
    WaveOutResult result = WaveOutResult::Ok;
    d->thread->run([&] {
        try {
            d->startFeeder();
        } catch (const AudioError&) {
            d->feeder.reset();
            std::lock_guard lock(d->mutex);
            d->failed = true;
            result = WaveOutResult::NoDevice;
        }
    });
    return result;
}

void WaveOut::close()
{
    if (!d->thread)
        return;
    // The feeder goes first, because its pulls use the conversion and the callback cleared below.
    d->thread->run([this] { d->feeder.reset(); });
    d->thread.reset();
    d->dropBlocks();
    d->conversion.reset();
    d->onBlockDone = {};
}

bool WaveOut::isOpen() const
{
    return d->thread != nullptr;
}

std::size_t WaveOut::queuedBlocks() const
{
    std::lock_guard lock(d->mutex);
    return d->blocks.size();
}
