#pragma once
// Records what the test sound server's default sink plays (its monitor source) with parec, and
// measures a tone in the recording. Tests play tones of their own frequencies, at least 300 Hz
// apart, so that sounds of tests running in parallel on the same server don't count. Taken so far:
// 1100 1400 1700 2000 2300 2600 2900 3200 3500 3800 4100 4400 (audio layer), 5000 5300 (decoding
// library), 587 784 (Brisko's completion sound), 5600 5900 6200 6500 6800 7100 7400 (Brisko's
// playback window), 7700 8000 8300 8600 (wave output), 8900 9200 9500 (media control strings), 4700
// (the message beep), 9800 10100 10400 (Orvello's input chooser), 10700 11000 (the wave mapper),
// 11300 11600 11900 (Orvello's compression preview), 12200 12500 12800 13100 13400 (markers of tests
// that listen for a sound that must have stopped).

#include <QElapsedTimer>
#include <QProcess>
#include <vector>

class MonitorRecorder {
public:
    static constexpr int SampleRate = 44100;

    MonitorRecorder();
    ~MonitorRecorder();
    // Starts recording; returns once the recorder delivers samples (false if it never did).
    bool start();
    // Waits until the recording holds `milliseconds` of a tone of `frequency` Hz (as toneMilliseconds
    // measures it, at `minLevel`), however late it comes; false if it hasn't after a long while.
    bool waitForTone(double frequency, int milliseconds, double minLevel = 0.2);
    // Plays a marker tone of `frequency` Hz for `milliseconds` on the sink, through a stream of its own
    // after whatever was played before, and waits until it has been heard (false if it never was): a
    // sound that should have stopped before the marker began would be in the recording by then.
    bool markAndWait(double frequency, int milliseconds);
    // Starts such a marker and returns at once.
    bool startMarker(double frequency, int milliseconds);
    // Milliseconds of a tone in what has been recorded so far.
    int heardSoFar(double frequency, double minLevel = 0.2);
    // Ends recording and returns the mono samples recorded since start().
    std::vector<qint16> stop();

private:
    static constexpr qint64 InFlightMs = 50;

    QProcess parec_;
    QProcess marker_;
    QElapsedTimer since_; // from the first sample kept
    QByteArray recorded_;
};

// How many milliseconds of `samples` carry a tone of `frequency` Hz with an amplitude of at least
// `minLevel` (full scale 1.0), in 20 ms windows.
int toneMilliseconds(const std::vector<qint16>& samples, double frequency, double minLevel = 0.2);

// A sine of `frequency` Hz at half of full scale, 16-bit interleaved with `channels` equal channels.
QByteArray sineTone(double frequency, int milliseconds, int sampleRate, int channels);
