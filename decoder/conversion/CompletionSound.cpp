/*
 * Starts a wave file from the executable's folder, which needs the application object to exist,
 * and drops an AudioError instead of passing it on.
 */
#include "conversion/CompletionSound.h"

#include "audio/AudioOutput.h"

#include <QCoreApplication>
#include <QDir>

QString CompletionSoundPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("done.wav"));
}

void PlayCompletionSound()
{
    try {
        playWaveFileAsync(CompletionSoundPath());
    } catch (const AudioError&) {
    }
}
