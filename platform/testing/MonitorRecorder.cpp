#include "testing/MonitorRecorder.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <numbers>

MonitorRecorder::MonitorRecorder() = default;

MonitorRecorder::~MonitorRecorder()
{
    if (marker_.state() != QProcess::NotRunning) {
        marker_.kill();
        marker_.waitForFinished(3000);
    }
    if (parec_.state() != QProcess::NotRunning) {
        parec_.kill();
        parec_.waitForFinished(3000);
    }
}

bool MonitorRecorder::start()
{
    parec_.setProcessChannelMode(QProcess::SeparateChannels);
    parec_.start(QStringLiteral("parec"),
                 {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                  QStringLiteral("--rate=%1").arg(SampleRate), QStringLiteral("--latency-msec=10")});
    if (!parec_.waitForStarted(5000))
        return false;
    // The null sink renders silence all the time, so samples flow as soon as parec is connected.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (parec_.waitForReadyRead(100)) {
            parec_.readAllStandardOutput(); // what came before start() returned is not wanted
            since_.start();
            return true;
        }
        if (parec_.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

namespace {

// The recorded bytes as the 16-bit samples parec was asked for; none before the first arrive.
std::vector<qint16> samplesOf(const QByteArray& recorded)
{
    std::vector<qint16> samples(static_cast<size_t>(recorded.size()) / 2);
    if (!samples.empty())
        std::memcpy(samples.data(), recorded.constData(), samples.size() * 2);
    return samples;
}

} // namespace

bool MonitorRecorder::waitForTone(double frequency, int milliseconds, double minLevel)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && parec_.state() == QProcess::Running) {
        recorded_ += parec_.readAllStandardOutput();
        if (toneMilliseconds(samplesOf(recorded_), frequency, minLevel) >= milliseconds)
            return true;
        // The sound is played from the event loop: keep it turning meanwhile.
        QEventLoop turn;
        QObject::connect(&parec_, &QProcess::readyReadStandardOutput, &turn, &QEventLoop::quit);
        QTimer::singleShot(100, &turn, &QEventLoop::quit);
        turn.exec();
    }
    return false;
}

bool MonitorRecorder::startMarker(double frequency, int milliseconds)
{
    marker_.start(QStringLiteral("pacat"),
                  {QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                   QStringLiteral("--rate=%1").arg(SampleRate)});
    if (!marker_.waitForStarted(5000))
        return false;
    marker_.write(sineTone(frequency, milliseconds, SampleRate, 1));
    marker_.closeWriteChannel();
    return true;
}

bool MonitorRecorder::markAndWait(double frequency, int milliseconds)
{
    // The first and last 20 ms windows may straddle the marker's edges.
    return startMarker(frequency, milliseconds) && waitForTone(frequency, milliseconds - 40);
}

int MonitorRecorder::heardSoFar(double frequency, double minLevel)
{
    recorded_ += parec_.readAllStandardOutput();
    return toneMilliseconds(samplesOf(recorded_), frequency, minLevel);
}

std::vector<qint16> MonitorRecorder::stop()
{
    // The null sink renders in real time, so the recording is complete up to now once it holds this
    // many samples, with a margin for what was in flight when start() returned. Waiting for them,
    // not for a fixed time, keeps a sound heard late (the server or parec kept off the CPU) in it.
    const qint64 wanted = (since_.elapsed() + InFlightMs) * SampleRate / 1000 * 2;
    QElapsedTimer waited;
    waited.start();
    recorded_ += parec_.readAllStandardOutput();
    while (recorded_.size() < wanted && waited.elapsed() < 10000 && parec_.state() == QProcess::Running) {
        parec_.waitForReadyRead(100);
        recorded_ += parec_.readAllStandardOutput();
    }
    parec_.terminate();
    parec_.waitForFinished(3000);
    recorded_ += parec_.readAllStandardOutput();
    auto samples = samplesOf(recorded_);
    recorded_.clear();
    return samples;
}

int toneMilliseconds(const std::vector<qint16>& samples, double frequency, double minLevel)
{
    constexpr int WindowMs = 20;
    const size_t window = MonitorRecorder::SampleRate * WindowMs / 1000;
    // A Hann window keeps other tests' tones, 300 Hz away, out of the measure.
    std::vector<double> hann(window);
    double gain = 0;
    for (size_t i = 0; i < window; ++i) {
        hann[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(window - 1));
        gain += hann[i];
    }
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / MonitorRecorder::SampleRate);
    int loud = 0;
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double s1 = 0, s2 = 0; // Goertzel filter state
        for (size_t i = 0; i < window; ++i) {
            const double s0 = hann[i] * samples[start + i] / 32768.0 + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (2 * std::sqrt(std::max(0.0, power)) / gain >= minLevel)
            loud += WindowMs;
    }
    return loud;
}

QByteArray sineTone(double frequency, int milliseconds, int sampleRate, int channels)
{
    const qint64 frames = qint64(sampleRate) * milliseconds / 1000;
    QByteArray pcm(frames * channels * 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    for (qint64 i = 0; i < frames; ++i) {
        const auto value = static_cast<qint16>(16383 * std::sin(2 * std::numbers::pi * frequency * i / sampleRate));
        for (int c = 0; c < channels; ++c)
            *out++ = value;
    }
    return pcm;
}
