#pragma once
// The one audio-output layer: every sound of both programs goes through Qt Multimedia's QAudioSink
// on the default output device. A missing device is an AudioError at once, never a hang, and a sound
// is not reported finished (nor cut off) before its last samples have been heard.

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

class QIODevice;

// No output device, a format the device refuses, or a sink that fails to start or dies while playing.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Interleaved signed 16-bit PCM.
QAudioFormat pcm16Format(int sampleRate, int channels);

// Plays PCM from memory or pulled from a QIODevice on the thread that owns it (which runs an event
// loop). The play calls throw AudioError when the sound can't start; finished() follows the last
// audible sample.
class AudioOutput : public QObject {
    Q_OBJECT
public:
    explicit AudioOutput(QObject* parent = nullptr);
    ~AudioOutput() override;

    void playBuffer(const QAudioFormat& format, const QByteArray& pcm);
    // Reads `source` (not owned, open for reading) until it is at its end.
    void playSource(const QAudioFormat& format, QIODevice* source);
    void pause();
    void resume();
    // Silences at once and drops what is buffered; no finished() follows.
    void stop();
    bool isPlaying() const;

signals:
    void finished();
    void failed(const QString& text); // the device went away while playing

private:
    void start(const QAudioFormat& format);

    struct Impl;
    std::unique_ptr<Impl> d;
};

// Short sounds, fire and forget: returns at once and cleans up after itself. Must be called on a
// thread with an event loop (the GUI thread). Throws AudioError when the sound can't start.
void playBufferAsync(const QAudioFormat& format, const QByteArray& pcm);
// The same for a PCM WAVE file; also throws AudioError when the file can't be read.
void playWaveFileAsync(const QString& path);

// Blocking push stream for threads without an event loop (the decoding library's player thread).
// The sink runs on a thread of its own; the process needs a QCoreApplication. Every call may come
// from any one thread; errors are AudioError.
class AudioStream {
public:
    explicit AudioStream(const QAudioFormat& format); // throws when the device can't play
    ~AudioStream();                                   // silences at once
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    const QAudioFormat& format() const;
    // Queues PCM; blocks while the queue is full (so the writer runs at the pace of playback).
    void write(const char* data, qint64 size);
    void pause();
    void resume();
    // Drops what is queued and not yet heard (stop, seek); a pause stays in force.
    void discard();
    // Blocks until everything written has been heard.
    void drain();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
