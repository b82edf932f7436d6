#include "audio/SinkFeeder.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include <memory>
#include <mutex>
#include <vector>

namespace {
constexpr int TickMs = 10;
// The sound server and the device play a little behind what the sink reports as consumed.
constexpr qint64 DeviceLatencyUSecs = 120'000;
// A sink that takes nothing of what it holds for this long has stopped playing.
constexpr qint64 StallLimitMs = 5000;

// Qt Multimedia's PulseAudio sink can still report a state change from the sound server's thread
// just after stop() has given its stream back; deleting the sink then makes that thread call a
// deleted object. A stopped sink holds nothing on the server, so it is kept, silent, for the rest of
// the program. The list itself is never destroyed, so no exit-time teardown can reach a sink either.
void keepStoppedSink(QAudioSink* sink)
{
    static std::mutex guard;
    static auto* const stopped = new std::vector<std::unique_ptr<QAudioSink>>;
    sink->setParent(nullptr);
    const std::lock_guard lock(guard);
    stopped->emplace_back(sink);
}

QString sinkErrorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError: return QStringLiteral("the audio device could not be opened");
    case QAudio::IOError: return QStringLiteral("the audio device failed while playing");
    case QAudio::FatalError: return QStringLiteral("the audio device is no longer available");
    default: return QStringLiteral("the audio device did not start");
    }
}
} // namespace

QAudioFormat pcm16Format(int sampleRate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

SinkFeeder::SinkFeeder(const QAudioFormat& format, Pull pull, QObject* parent)
    : QObject(parent)
    , format_(format)
    , pull_(std::move(pull))
{
    tick_.setInterval(TickMs);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, &SinkFeeder::feed);
}

SinkFeeder::~SinkFeeder()
{
    stop();
}

void SinkFeeder::start()
{
    stop();
    if (!format_.isValid())
        throw AudioError("Cannot play sound: the audio format is not valid.");
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        throw AudioError("Cannot play sound: there is no audio output device.");
    if (!device.isFormatSupported(format_))
        throw AudioError("Cannot play sound: the audio device does not support this format.");

    sink_ = new QAudioSink(device, format_, this);
    connect(sink_, &QAudioSink::stateChanged, this, &SinkFeeder::onStateChanged);
    device_ = sink_->start();
    if (!device_ || sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        const QString reason = sinkErrorText(sink_->error());
        stop();
        throw AudioError(QStringLiteral("Cannot play sound: %1.").arg(reason).toStdString());
    }
    paused_ = false;
    ending_ = false;
    feed();
    tick_.start();
}

void SinkFeeder::pause()
{
    if (!sink_ || paused_)
        return;
    paused_ = true;
    sink_->suspend();
    if (played_) // the rest of the tail is heard after resume()
        tailUSecs_ = std::max<qint64>(0, tailUSecs_ - tailClock_.nsecsElapsed() / 1000);
}

void SinkFeeder::resume()
{
    if (!sink_ || !paused_)
        return;
    paused_ = false;
    sink_->resume();
    tailClock_.restart();
    progressClock_.restart();
}

void SinkFeeder::stop()
{
    tick_.stop();
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        keepStoppedSink(sink_);
        sink_ = nullptr;
        device_ = nullptr;
    }
    pending_.clear();
    ending_ = false;
    played_ = false;
    paused_ = false;
}

qint64 SinkFeeder::queuedBytes() const
{
    return std::max<qint64>(0, sink_->bufferSize() - sink_->bytesFree());
}

void SinkFeeder::beginEnd()
{
    ending_ = true;
    // The server holds a stream back until it has a prebuffer's worth, so a sound shorter than that
    // would never start: silence up to a full buffer starts it. What the sink holds beyond that
    // silence is the sound still to be played.
    const qint64 free = sink_->bytesFree();
    const QByteArray silence(free - free % format_.bytesPerFrame(), '\0');
    silenceBytes_ = silence.isEmpty() ? 0 : std::max<qint64>(0, device_->write(silence));
    lastQueued_ = queuedBytes();
    progressClock_.start();
}

void SinkFeeder::awaitEnd()
{
    if (played_) {
        if (tailClock_.nsecsElapsed() / 1000 >= tailUSecs_)
            finish();
        return;
    }
    // Taken by the sink, not a time reckoned when the sound was handed over: a server kept off the
    // CPU plays late, and the sink's stop() drops what it has not played.
    const qint64 queued = queuedBytes();
    if (queued <= silenceBytes_) {
        played_ = true;
        tailUSecs_ = DeviceLatencyUSecs;
        tailClock_.start();
    } else if (queued < lastQueued_) {
        lastQueued_ = queued;
        progressClock_.restart();
    } else if (progressClock_.elapsed() >= StallLimitMs) {
        stop();
        emit failed(QStringLiteral("Sound stopped: the audio device stopped playing."));
    }
}

void SinkFeeder::feed()
{
    if (!sink_ || paused_)
        return;
    if (ending_) {
        awaitEnd();
        return;
    }
    while (true) {
        if (pending_.isEmpty()) {
            const qint64 free = sink_->bytesFree();
            const qint64 wanted = free - free % format_.bytesPerFrame();
            if (wanted <= 0)
                return;
            pending_.resize(wanted);
            const qint64 got = pull_(pending_.data(), wanted);
            if (got < 0) {
                pending_.clear();
                beginEnd();
                return;
            }
            pending_.resize(got);
            if (got == 0)
                return;
        }
        // The sink may take less than it said was free; the rest waits for the next tick.
        const qint64 written = device_->write(pending_.constData(), pending_.size());
        if (written <= 0)
            return;
        pending_.remove(0, written);
    }
}

void SinkFeeder::finish()
{
    stop();
    emit finished();
}

void SinkFeeder::onStateChanged()
{
    if (sink_ && sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        const QString reason = sinkErrorText(sink_->error());
        stop();
        emit failed(QStringLiteral("Sound stopped: %1.").arg(reason));
    }
}
