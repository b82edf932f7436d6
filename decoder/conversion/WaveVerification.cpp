#include "conversion/WaveVerification.h"

std::optional<VerifiedWave> VerifyWaveFile(const QString& path, const ClosedWave& closed, quint64 frames,
                                           quint32 blockAlign, QString& failure)
{
    if (closed.blockAlign == 0)
        failure = " '" + path + "' is not a complete wave file after its conversion!";
    else if (closed.frames != frames || closed.blockAlign != blockAlign)
        failure = QStringLiteral(" '%1' holds %2 bytes of samples, but %3 were decoded!")
                      .arg(path)
                      .arg(closed.frames * closed.blockAlign)
                      .arg(frames * blockAlign);
    else
        return VerifiedWave{closed.sampleRate > 0 ? double(frames) / closed.sampleRate : 0.0};
    return std::nullopt;
}
