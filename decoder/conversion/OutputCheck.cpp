#include "conversion/OutputCheck.h"

#include "conversion/WaveVerification.h"

std::optional<VerifiedWave> WaveFileCheck::Check(const QString& waveFile, const ClosedWave& closed, quint64 frames,
                                                 quint32 blockAlign, QString& failure) const
{
    return VerifyWaveFile(waveFile, closed, frames, blockAlign, failure);
}
