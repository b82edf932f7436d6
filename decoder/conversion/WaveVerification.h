#pragma once
// The check that makes a converted file "done": its wave file holds what the library decoded, and
// its header tells the final sizes.

#include <QString>
#include <optional>

// What a wave file's chunk headers say. Only the headers are read, never the samples.
struct WaveFileFacts {
    bool wave = false; // "RIFF" of form "WAVE" with a "fmt " chunk before "data"
    qint64 fileSize = 0;
    qint64 riffSize = -1; // as stored
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    qint64 dataSize = -1; // as stored
    bool tiled = false;   // the chunks, "data" among them, end exactly where the file does
};

WaveFileFacts ReadWaveFacts(const QString& path);

struct VerifiedWave {
    double seconds = 0; // of audio
};

// Nothing wrong: the seconds of audio it holds. Otherwise the failure line for the report, in
// `failure`. `frames` and `blockAlign` are what the library says it decoded for the file.
std::optional<VerifiedWave> VerifyWaveFile(const QString& path, quint64 frames, quint32 blockAlign, QString& failure);
