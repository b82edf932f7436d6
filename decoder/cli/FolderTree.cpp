/*
 * Walks a folder recursively and gathers the files whose names pass as MPEG audio. ScanFolderTree
 * makes the start path absolute and clean, then passes one result object down through Scan, which
 * appends files and failures as it goes. A folder that can't be opened costs its own subtree and
 * nothing else; the walk goes on with its siblings.
 */
#include "cli/FolderTree.h"

#include "filelist/FileNameRules.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <dirent.h>
#endif

namespace {

// QDir lists an unreadable folder as empty; asking the system tells the two apart.
bool CanList(const QString& folder)
{
#ifdef Q_OS_UNIX
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    closedir(dir);
    return true;
#else
    return QDir(folder).isReadable();
#endif
}

void Scan(const QString& folder, const QString& subfolder, FolderScan& scan)
{
    if (!CanList(folder)) {
        scan.failures << "Can't read the folder, passed over: " + QDir::toNativeSeparators(folder);
        return;
    }
    const QDir dir(folder);
    // Byte order of the names, the same on every machine and in every locale.
    const QDir::SortFlags byName = QDir::Name;
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, byName);
    for (const QFileInfo& file : files) {
        if (IsMpegFile(file.fileName()))
            scan.files.push_back({QDir::toNativeSeparators(file.absoluteFilePath()), subfolder});
    }
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                    byName);
    for (const QFileInfo& child : folders) {
        // A link could lead back to a folder above it and keep the recursion going.
        if (child.isSymLink())
            continue;
        // The prefix grows by a level on each descent: files in a/b below the start get "a/b/"
        // where the separator is a slash.
        Scan(child.absoluteFilePath(), subfolder + child.fileName() + QDir::separator(), scan);
    }
}

} // namespace

FolderScan ScanFolderTree(const QString& folder)
{
    FolderScan scan;
    Scan(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), QString(), scan);
    return scan;
}
