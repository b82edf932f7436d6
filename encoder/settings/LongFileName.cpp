#include "settings/LongFileName.h"

#include <QDir>
#include <QFileInfo>

QString LongFileName(const QString& argument)
{
    // File names are case-sensitive here and never shortened, so the spelling given is the file
    // system's; only a relative path needs the working folder in front.
    if (argument.isEmpty())
        return argument;
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
}
