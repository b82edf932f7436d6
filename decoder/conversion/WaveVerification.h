#pragma once
// The check that makes a converted file "done": the decoding library put its wave file in place
// only after reading it back through the handle that wrote it (every sample written, the final
// sizes in its header), and what it holds is what the library decoded.

#include <QString>
#include <optional>

// What the library told when it closed a wave file.
struct ClosedWave {
    quint64 frames = 0;      // the sample frames the file holds
    quint32 blockAlign = 0;  // the bytes of one; 0 when no file was put in place
    quint32 sampleRate = 0;
    QString failure;         // why it could not be finished (and was not put in place)
};

struct VerifiedWave {
    double seconds = 0; // of audio
};

// Nothing wrong: the seconds of audio the file at `path` holds. Otherwise the failure line for the
// report, in `failure`. `frames` and `blockAlign` are what the library says it decoded for the file.
std::optional<VerifiedWave> VerifyWaveFile(const QString& path, const ClosedWave& closed, quint64 frames,
                                           quint32 blockAlign, QString& failure);
