/*
 * Answers questions about paths from their text alone, without touching the disk. LastSeparator
 * finds where the folder ends, and the functions that split or change a path build on it. The type
 * checks go through ExtensionOf and compare with fixed lists.
 */
#include "filelist/FileNameRules.h"

#include <algorithm>

namespace {

// From the last dot of the file name on, "" when the name has none.
QString ExtensionOf(const QString& path)
{
    // Cutting the folder off first keeps a dot in a folder name, as in "/a.mp3/song", from passing
    // as an extension.
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool HasExtension(const QString& path, std::initializer_list<QStringView> extensions)
{
    const QString extension = ExtensionOf(path);
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](QStringView e) { return extension.compare(e, Qt::CaseInsensitive) == 0; });
}

qsizetype LastSeparator(const QString& path)
{
#ifdef Q_OS_WIN
    // The colon counts too, so "C:song.mp3" splits into "C:" and "song.mp3".
    return std::max({path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'), path.lastIndexOf(u':')});
#else
    return path.lastIndexOf(u'/');
#endif
}

} // namespace

bool IsMpegFile(const QString& path)
{
    return HasExtension(path, {u".MP3", u".MP2", u".MP1"});
}

bool IsAcceptedFile(const QString& path)
{
    return IsMpegFile(path) || IsPlayListFile(path);
}

bool IsPlayListFile(const QString& path)
{
    return HasExtension(path, {u".M3U", u".PLS"});
}

bool IsM3uFile(const QString& path)
{
    return HasExtension(path, {u".M3U"});
}

bool SamePath(const QString& a, const QString& b)
{
    return PathKey(a) == PathKey(b);
}

QString PathKey(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toCaseFolded();
#else
    return path;
#endif
}

QString FolderOf(const QString& path)
{
    // Without a separator LastSeparator gives -1, so the folder is empty.
    return path.left(LastSeparator(path) + 1);
}

QString FileNameOf(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

QString ChangeFileExt(const QString& path, const QString& extension)
{
    const qsizetype nameStart = LastSeparator(path) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before nameStart belongs to a folder: "/a.b/song" has its dot at 2 and nameStart 5, so
    // the extension is appended.
    const qsizetype stem = dot >= nameStart ? dot : path.size();
    return path.left(stem) + extension;
}
