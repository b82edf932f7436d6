#pragma once
// Reads a whole PCM WAVE file (format tag 1 with 8, 16 or 32 bits, or tag 3 with 32-bit floats) for
// playing short sounds. Throws AudioError with the reason when the file can't be used.

#include "audio/AudioOutput.h"

class WaveFileReader {
public:
    explicit WaveFileReader(const QString& path);
    const QAudioFormat& format() const { return format_; }
    const QByteArray& samples() const { return samples_; }

private:
    QAudioFormat format_;
    QByteArray samples_;
};
