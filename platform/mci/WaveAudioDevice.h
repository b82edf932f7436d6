#pragma once
// The wave audio device of the media control strings: one wave file, streamed from its position
// through the wave output, never whole in memory.

#include "mci/Mci.h"
#include "waveout/WaveOut.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class WaveAudioDevice {
public:
    // Reads the file's layout; FileNotFound or InvalidFile when it can't.
    static MciResult open(const QString& path, std::unique_ptr<WaveAudioDevice>& device);
    ~WaveAudioDevice(); // stops at once

    MciResult play();
    void stop();
    void seekToStart();
    bool isPlaying() const;
    // Milliseconds of the file handed to the sound device.
    qint64 positionMs() const;

private:
    WaveAudioDevice(QString path, QByteArray format, qint64 dataOffset, qint64 dataLength);
    void stream(std::stop_token stop);
    void onBlockTaken();
    qint64 blockAlign() const;
    qint64 bytesPerSecond() const; // from the rate and the frame size

    const QString path_;
    const QByteArray format_;
    const qint64 dataOffset_;
    const qint64 dataLength_;
    const qint64 blockBytes_; // what one write carries

    WaveOut out_;
    std::jthread streamer_;
    mutable std::mutex mutex_;
    std::condition_variable_any changed_; // a block was taken, or stop was asked for
    // Guarded by mutex_:
    qint64 position_ = 0;         // bytes of the data read
    qint64 taken_ = 0;            // ... and taken by the sound device
    std::deque<qint64> inFlight_; // sizes of the blocks written and not yet taken
    bool streaming_ = false;
};
