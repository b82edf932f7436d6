#include "settings/OutputNaming.h"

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
        return inputPath.chopped(4)
             + (writeWave ? QStringLiteral(" Layer-3") + inputPath.right(4) : QStringLiteral(".mp3"));
    return inputPath + (writeWave ? QStringLiteral(" Layer-3.wav") : QStringLiteral(".mp3"));
}

QString OutputNameInForm(const QString& outputName, bool writeWave)
{
    // Only a dot in the file name counts: one in a folder's name is not an extension.
    const qsizetype nameStart = outputName.lastIndexOf(QDir::separator()) + 1;
    const qsizetype dot = outputName.lastIndexOf(u'.');
    const QString stem = dot >= nameStart ? outputName.left(dot) : outputName;
    return stem + (writeWave ? QStringLiteral(".wav") : QStringLiteral(".mp3"));
}

QString OutputNameInFolder(const QString& folder, const QString& outputName)
{
    return QDir(folder).filePath(QFileInfo(outputName).fileName());
}
