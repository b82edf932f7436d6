/*
 * Lets a thread without an event loop push PCM to a sink that runs on another thread. write()
 * copies into a ring buffer and the feeder's pull() empties it on the sink thread; the mutex
 * guards the ring and the end and failure state, and one condition variable wakes a waiting
 * write() or drain(). drain() lets the feeder run to its end, after which the next write() starts
 * a new one.
 */
#include "audio/AudioOutput.h"

#include "audio/SinkFeeder.h"
#include "audio/SinkThread.h"
#include <QCoreApplication>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace {
constexpr qint64 QueueUSecs = 200'000; // what write() may run ahead of playback
}

struct AudioStream::Impl {
    QAudioFormat format;
    std::unique_ptr<SinkThread> thread;
    std::unique_ptr<SinkFeeder> feeder; // created, used and destroyed on `thread`

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> ring;
    size_t head = 0; // read position
    size_t fill = 0;
    // Touched only inside thread->run(), so it needs no lock.
    bool paused = false;
    bool draining = false;
    bool drained = false;
    // Empty means no failure; once set it stays, so later drains and writes of data throw.
    QString failure;

    qint64 pull(char* data, qint64 max)
    {
        std::lock_guard lock(mutex);
        // 0 keeps the sink open for later writes; -1, given only when drain() has been called and
        // the ring is empty, lets the feeder finish.
        if (fill == 0)
            return draining ? -1 : 0;
        const size_t count = std::min(fill, static_cast<size_t>(max));
        // The data may wrap: with a 10-byte ring, head 8 and 5 bytes queued, 2 come from the end
        // and 3 from the start, leaving head at 3.
        const size_t first = std::min(count, ring.size() - head);
        std::memcpy(data, ring.data() + head, first);
        std::memcpy(data + first, ring.data(), count - first);
        head = (head + count) % ring.size();
        fill -= count;
        changed.notify_all();
        return static_cast<qint64>(count);
    }

    void startFeeder()
    {
        thread->run([this] {
            feeder = std::make_unique<SinkFeeder>(format, [this](char* data, qint64 max) { return pull(data, max); });
            QObject::connect(feeder.get(), &SinkFeeder::finished, feeder.get(), [this] {
                std::lock_guard lock(mutex);
                drained = true;
                changed.notify_all();
            });
            QObject::connect(feeder.get(), &SinkFeeder::failed, feeder.get(), [this](const QString& text) {
                std::lock_guard lock(mutex);
                failure = text;
                changed.notify_all();
            });
            feeder->start();
            // A new feeder starts unpaused, so a pause still in force is applied again here.
            if (paused)
                feeder->pause();
        });
    }

    void throwIfFailed()
    {
        if (!failure.isEmpty())
            throw AudioError(failure.toStdString());
    }
};

AudioStream::AudioStream(const QAudioFormat& format)
    : d(std::make_unique<Impl>())
{
    if (!QCoreApplication::instance())
        throw AudioError("Cannot play sound: the program has no application object.");
    if (!format.isValid())
        throw AudioError("Cannot play sound: the audio format is not valid.");
    d->format = format;
    d->ring.resize(static_cast<size_t>(format.bytesForDuration(QueueUSecs)));
    d->thread = std::make_unique<SinkThread>(QStringLiteral("audio stream"));
    d->startFeeder();
}

AudioStream::~AudioStream()
{
    // The feeder has to be destroyed on the thread it was created on, while the ring it reads
    // still exists.
    d->thread->run([this] { d->feeder.reset(); });
}

const QAudioFormat& AudioStream::format() const
{
    return d->format;
}

void AudioStream::write(const char* data, qint64 size)
{
    std::unique_lock lock(d->mutex);
    if (d->drained) { // the sink ended after a drain; a new sound starts
        d->drained = false;
        d->draining = false;
        // Starting the feeder pulls at once on the sink thread and pull() takes this mutex, so it
        // is released first.
        lock.unlock();
        d->startFeeder();
        lock.lock();
    }
    auto remaining = static_cast<size_t>(std::max<qint64>(0, size));
    while (remaining > 0) {
        d->changed.wait(lock, [&] { return d->fill < d->ring.size() || !d->failure.isEmpty(); });
        d->throwIfFailed();
        const size_t tail = (d->head + d->fill) % d->ring.size();
        const size_t count = std::min({remaining, d->ring.size() - d->fill, d->ring.size() - tail});
        std::memcpy(d->ring.data() + tail, data, count);
        d->fill += count;
        data += count;
        remaining -= count;
    }
}

void AudioStream::pause()
{
    d->thread->run([this] {
        d->paused = true;
        if (d->feeder)
            d->feeder->pause();
    });
}

void AudioStream::resume()
{
    d->thread->run([this] {
        d->paused = false;
        if (d->feeder)
            d->feeder->resume();
    });
}

void AudioStream::discard()
{
    {
        std::lock_guard lock(d->mutex);
        d->fill = 0;
        // With draining left set, the new feeder would meet an empty ring and end at once.
        d->draining = false;
        d->drained = false;
        d->changed.notify_all();
    }
    d->startFeeder(); // a fresh sink: what the old one buffered is not heard
}

void AudioStream::drain()
{
    std::unique_lock lock(d->mutex);
    d->draining = true;
    // While paused the feeder makes no progress, so the wait lasts until playback resumes and
    // ends, or fails.
    d->changed.wait(lock, [&] { return d->drained || !d->failure.isEmpty(); });
    d->throwIfFailed();
}
