#pragma once
// What makes a converted file "done" when a run checks its outputs: the wave file holds what the
// library decoded, with its final sizes. Behind this interface so that the check can be made on
// the closed file (WaveFileCheck) or taken from the writer that checked it before it was put in place.

#include "conversion/WaveVerification.h"

#include <QString>
#include <optional>

class OutputCheck {
public:
    virtual ~OutputCheck() = default;
    // Nothing wrong: the seconds of audio it holds. Otherwise the failure line for the report, in
    // `failure`. `frames` and `blockAlign` are what the library says it decoded for the file.
    virtual std::optional<VerifiedWave> Check(const QString& waveFile, quint64 frames, quint32 blockAlign,
                                              QString& failure) const = 0;
};

// The closed wave file read back (VerifyWaveFile).
class WaveFileCheck : public OutputCheck {
public:
    std::optional<VerifiedWave> Check(const QString& waveFile, quint64 frames, quint32 blockAlign,
                                      QString& failure) const override;
};
