#include "files/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace files {

std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

bool sameFile(const QString& a, const QString& b)
{
    std::error_code error;
    return std::filesystem::equivalent(nativePath(a), nativePath(b), error);
}

QString pathKey(const QString& path)
{
    const QFileInfo info(path);
    const QString file = info.canonicalFilePath();
    if (!file.isEmpty())
        return file;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

} // namespace files
