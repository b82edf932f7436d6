#include "app/OutputNaming.h"

#include <QDir>
#include <QFileInfo>

QString DefaultOutputName(const QString& inputPath, const QString& conversionDir, bool writeWave)
{
    if (!conversionDir.isEmpty()) {
        const QString fileName = QFileInfo(inputPath).fileName();
        const qsizetype dot = fileName.lastIndexOf(u'.');
        const QString baseName = dot < 0 ? fileName : fileName.left(dot);
        return QDir(conversionDir).filePath(baseName + (writeWave ? QStringLiteral(".wav") : QStringLiteral(".mp3")));
    }
    if (inputPath.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive))
        return inputPath.chopped(4) + (writeWave ? QStringLiteral(" Layer-3") + inputPath.right(4) : QStringLiteral(".mp3"));
    return inputPath + (writeWave ? QStringLiteral(" Layer-3.wav") : QStringLiteral(".mp3"));
}
