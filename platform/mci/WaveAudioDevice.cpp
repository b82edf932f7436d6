/*
 * Plays the sample data of a wave file in the background, block by block. play starts a thread
 * that reads blocks and hands them to the output, whose callback, onBlockTaken, makes room for the
 * thread to read on. Under mutex_, position_ counts the bytes read, taken_ the bytes the device
 * took, and inFlight_ holds the block sizes between the two. The thread must be joined without
 * holding mutex_, because it locks it too.
 */
#include "mci/WaveAudioDevice.h"

#include "audio/AudioOutput.h"
#include "audio/WaveFileLayout.h"

#include <QFile>
#include <QtEndian>

namespace {
constexpr int BlocksPerSecond = 10;
constexpr std::size_t MostBlocksInFlight = 4; // how far reading runs ahead of the device

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}
} // namespace

MciResult WaveAudioDevice::open(const QString& path, std::unique_ptr<WaveAudioDevice>& device)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return MciResult::FileNotFound;
    try {
        const WaveFileLayout layout = readWaveFileLayout(file, path);
        device.reset(new WaveAudioDevice(path, layout.format, layout.dataOffset, layout.dataLength));
        return MciResult::Ok;
    } catch (const AudioError&) {
        return MciResult::InvalidFile;
    }
}

// blockBytes_ is a tenth of a second rounded down to whole frames, at least one: at 11025 Hz with
// 4-byte frames, 44100 / 10 / 4 = 1102 frames, so 4408 bytes. It is worked out from format_, which
// has to be declared before it.
WaveAudioDevice::WaveAudioDevice(QString path, QByteArray format, qint64 dataOffset, qint64 dataLength)
    : path_(std::move(path))
    , format_(std::move(format))
    , dataOffset_(dataOffset)
    , dataLength_(dataLength)
    , blockBytes_(std::max<qint64>(1, bytesPerSecond() / BlocksPerSecond / blockAlign()) * blockAlign())
{
}

WaveAudioDevice::~WaveAudioDevice()
{
    stop();
    out_.close();
}

qint64 WaveAudioDevice::blockAlign() const
{
    // A zero here would make the constructor divide by zero, so it counts as 1.
    return std::max<quint16>(1, qFromLittleEndian<quint16>(format_.constData() + 12));
}

qint64 WaveAudioDevice::bytesPerSecond() const
{
    return qint64(qFromLittleEndian<quint32>(format_.constData() + 4)) * blockAlign();
}

MciResult WaveAudioDevice::play()
{
    {
        std::lock_guard lock(mutex_);
        if (streaming_)
            return MciResult::Ok;
    }
    streamer_ = {}; // the one that read to the end
    if (!out_.isOpen()) {
        switch (out_.open(bytesOf(format_), [this] { onBlockTaken(); })) {
        case WaveOutResult::Ok:
        case WaveOutResult::AlreadyOpen: break;
        case WaveOutResult::BadFormat: return MciResult::UnsupportedFormat;
        case WaveOutResult::NoDevice:
        case WaveOutResult::NotOpen: return MciResult::OutputUnavailable;
        }
    }
    {
        std::lock_guard lock(mutex_);
        streaming_ = true;
    }
    streamer_ = std::jthread([this](std::stop_token stop) { stream(std::move(stop)); });
    return MciResult::Ok;
}

void WaveAudioDevice::stream(std::stop_token stop)
{
    QFile file(path_);
    bool ok = file.open(QIODevice::ReadOnly);
    while (ok) {
        qint64 position = 0;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, stop, [&] { return inFlight_.size() < MostBlocksInFlight; });
            if (stop.stop_requested())
                return;
            position = position_;
        }
        if (position >= dataLength_ || !file.seek(dataOffset_ + position))
            break;
        const QByteArray block = file.read(std::min(blockBytes_, dataLength_ - position));
        if (block.isEmpty())
            break; // the file has become shorter
        {
            std::lock_guard lock(mutex_);
            // Queued before the write, so that a callback arriving during it finds this block's
            // size.
            position_ += block.size();
            inFlight_.push_back(block.size());
        }
        ok = out_.write(bytesOf(block)) == WaveOutResult::Ok;
    }
    std::unique_lock lock(mutex_);
    // The device still counts as playing until the last block is taken; a stop request ends the
    // wait early.
    if (ok)
        changed_.wait(lock, stop, [&] { return inFlight_.empty(); });
    streaming_ = false;
}

void WaveAudioDevice::onBlockTaken()
{
    std::lock_guard lock(mutex_);
    if (!inFlight_.empty()) {
        taken_ += inFlight_.front();
        inFlight_.pop_front();
    }
    changed_.notify_all();
}

void WaveAudioDevice::stop()
{
    // Asks the thread to stop and joins it, so no write can follow the reset below.
    streamer_ = {};
    if (out_.isOpen())
        out_.reset();
    std::lock_guard lock(mutex_);
    // With four blocks of 17640 bytes read and one taken, position_ goes back from 70560 to 17640.
    position_ = taken_; // what was read ahead and not played is played by the next play
    inFlight_.clear();
    streaming_ = false;
}

void WaveAudioDevice::seekToStart()
{
    stop();
    std::lock_guard lock(mutex_);
    // Once the file has played to its end, play hands over nothing until this sets the position
    // back.
    position_ = taken_ = 0;
}

bool WaveAudioDevice::isPlaying() const
{
    std::lock_guard lock(mutex_);
    return streaming_;
}

qint64 WaveAudioDevice::positionMs() const
{
    std::lock_guard lock(mutex_);
    const qint64 rate = bytesPerSecond();
    // At 176400 bytes a second, 17640 bytes taken give 100 ms; a sample rate of zero gives 0.
    return rate > 0 ? taken_ * 1000 / rate : 0;
}
