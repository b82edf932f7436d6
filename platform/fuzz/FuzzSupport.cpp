/*
 * Gives a fuzz target a temporary folder for its input file and settings, and aborts the process
 * when a check fails.
 */
#include "fuzz/FuzzSupport.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

QString Folder()
{
    // Made on the first call and shared by later ones; abort skips its destructor, so a failed
    // check leaves the folder on disk.
    static const QTemporaryDir folder;
    if (!folder.isValid())
        Fail("a temporary folder could be made", __FILE__, __LINE__);
    return folder.path();
}

QString WriteInput(const QString& name, std::span<const std::uint8_t> bytes)
{
    const QString path = Folder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
        Fail("the input could be written to a file", __FILE__, __LINE__);
    return path;
}

void KeepSettingsInFolder()
{
    // Takes effect only for QSettings objects made afterwards.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Folder());
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, Folder());
}

void Fail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzzing
