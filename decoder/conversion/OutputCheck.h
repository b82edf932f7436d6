#pragma once
// What makes a converted file "done" when a run checks its outputs: the wave file the library put in
// place holds what it decoded. Behind this interface so that a test can stand in for the check.

#include "conversion/WaveVerification.h"

#include <QString>
#include <optional>

class OutputCheck {
public:
    virtual ~OutputCheck() = default;
    // Nothing wrong: the seconds of audio it holds. Otherwise the failure line for the report, in
    // `failure`. `closed` is what the library told of the file it closed, `frames` and `blockAlign`
    // what it says it decoded for it.
    virtual std::optional<VerifiedWave> Check(const QString& waveFile, const ClosedWave& closed, quint64 frames,
                                              quint32 blockAlign, QString& failure) const = 0;
};

// What the library read back of the file before it put it in place, against what it decoded
// (VerifyWaveFile).
class WaveFileCheck : public OutputCheck {
public:
    std::optional<VerifiedWave> Check(const QString& waveFile, const ClosedWave& closed, quint64 frames,
                                      quint32 blockAlign, QString& failure) const override;
};
