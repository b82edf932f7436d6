/*
 * Plays one sound at a time by letting a SinkFeeder pull its bytes from memory or from a
 * QIODevice. The play calls set up the data and then call start(), which builds a new feeder
 * around Impl::pull() and forwards its finished and failed signals. The free functions at the end
 * wrap this in an object that deletes itself once the sound ends or fails.
 */
#include "audio/AudioOutput.h"

#include "audio/SinkFeeder.h"
#include "audio/WaveFileReader.h"
#include <QCoreApplication>
#include <QIODevice>
#include <cstring>

struct AudioOutput::Impl {
    QByteArray buffer;
    qint64 bufferPos = 0;
    QIODevice* source = nullptr;
    std::unique_ptr<SinkFeeder> feeder;

    // Returns the bytes copied, 0 when the source has nothing ready yet, or -1 at the end or on a
    // read error. A 10-byte buffer asked for 8 at a time gives 8, 2, then -1.
    qint64 pull(char* data, qint64 max)
    {
        if (source) {
            const qint64 got = source->read(data, max);
            if (got > 0)
                return got;
            return got < 0 || source->atEnd() ? -1 : 0;
        }
        const qint64 got = std::min(max, buffer.size() - bufferPos);
        if (got <= 0)
            return -1;
        std::memcpy(data, buffer.constData() + bufferPos, static_cast<size_t>(got));
        bufferPos += got;
        return got;
    }
};

AudioOutput::AudioOutput(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>())
{
}

AudioOutput::~AudioOutput() = default;

void AudioOutput::playBuffer(const QAudioFormat& format, const QByteArray& pcm)
{
    // stop() clears the buffer and position, so it has to come before the new data is set.
    stop();
    d->buffer = pcm;
    start(format);
}

void AudioOutput::playSource(const QAudioFormat& format, QIODevice* source)
{
    // Checked before stop(), so an unusable source leaves the current sound playing.
    if (!source || !source->isReadable())
        throw AudioError("Cannot play sound: the source is not open for reading.");
    stop();
    d->source = source;
    start(format);
}

void AudioOutput::start(const QAudioFormat& format)
{
    d->feeder = std::make_unique<SinkFeeder>(format, [this](char* data, qint64 max) { return d->pull(data, max); });
    connect(d->feeder.get(), &SinkFeeder::finished, this, &AudioOutput::finished);
    connect(d->feeder.get(), &SinkFeeder::failed, this, &AudioOutput::failed);
    try {
        d->feeder->start();
    } catch (...) {
        stop();
        throw;
    }
}

void AudioOutput::pause()
{
    if (d->feeder)
        d->feeder->pause();
}

void AudioOutput::resume()
{
    if (d->feeder)
        d->feeder->resume();
}

void AudioOutput::stop()
{
    // The feeder goes first because its callback reads the buffer and source cleared below.
    d->feeder.reset();
    d->buffer.clear();
    d->bufferPos = 0;
    d->source = nullptr;
}

bool AudioOutput::isPlaying() const
{
    return d->feeder && d->feeder->isActive();
}

void playBufferAsync(const QAudioFormat& format, const QByteArray& pcm)
{
    if (!QCoreApplication::instance())
        throw AudioError("Cannot play sound: the program has no application object.");
    // Parented to the application so that a sound still playing at exit is cleaned up too.
    auto* output = new AudioOutput(QCoreApplication::instance());
    // Deferred, because the signal is still being emitted by the feeder this object owns.
    QObject::connect(output, &AudioOutput::finished, output, &QObject::deleteLater);
    QObject::connect(output, &AudioOutput::failed, output, &QObject::deleteLater);
    try {
        output->playBuffer(format, pcm);
    } catch (...) {
        delete output;
        throw;
    }
}

void playWaveFileAsync(const QString& path)
{
    const WaveFileReader wave(path);
    playBufferAsync(wave.format(), wave.samples());
}
