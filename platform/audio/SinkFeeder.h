#pragma once
// Drives a QAudioSink in push mode from a pull callback on the thread that owns it, and holds the
// end of a sound back until the sink has played what it buffered.

#include "audio/AudioOutput.h"
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class QAudioSink;

class SinkFeeder : public QObject {
    Q_OBJECT
public:
    // Copies up to `max` bytes into `data`: the count copied, 0 when nothing is ready yet, or -1 when
    // the sound has ended.
    using Pull = std::function<qint64(char* data, qint64 max)>;

    SinkFeeder(const QAudioFormat& format, Pull pull, QObject* parent = nullptr);
    ~SinkFeeder() override;

    // Throws AudioError when there is no device or the sink doesn't start.
    void start();
    void pause();
    void resume();
    // Silences at once; start() may follow.
    void stop();
    bool isActive() const { return sink_ != nullptr; }

signals:
    void finished();
    void failed(const QString& text);

private:
    void feed();
    void beginEnd();
    void awaitEnd();
    void onStateChanged();
    void finish();
    qint64 queuedBytes() const; // held by the sink, not yet taken by the server

    QAudioFormat format_;
    Pull pull_;
    QAudioSink* sink_ = nullptr;  // child of this
    QIODevice* device_ = nullptr; // owned by sink_
    QByteArray pending_;          // pulled, not yet taken by the sink
    QTimer tick_;
    bool paused_ = false;
    bool ending_ = false;     // all of the sound is with the sink
    bool played_ = false;     // ... and the server has taken it
    qint64 silenceBytes_ = 0; // written after the sound
    qint64 lastQueued_ = 0;
    QElapsedTimer progressClock_; // since the sink last took something while ending
    qint64 tailUSecs_ = 0;        // still to be heard once played
    QElapsedTimer tailClock_;
};
