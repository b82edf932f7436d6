#include "filelist/PlayList.h"

#include "filelist/FileNameRules.h"
#include "filelist/PlayListText.h"
#include "filelist/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <optional>

PlayListOpenError::PlayListOpenError(const QString& path)
    : PlayListOpenError(QStringLiteral("Cannot open file %1").arg(path).toStdString())
{
}

PlayListOpenError::PlayListOpenError(const std::string& text)
    : std::runtime_error(text)
{
}

// Only the size text has a marker filled inside the choice: it becomes "larger than 64 MiB, not
// read: %2". The last arg() then puts the path into whichever marker is left.
PlayListRefused::PlayListRefused(Reason reason, const QString& path)
    : PlayListOpenError(
        (reason == Reason::NotARegularFile
             ? QStringLiteral("Not a regular file, not read as a playlist: %1")
             : QStringLiteral("Playlist larger than %1 MiB, not read: %2").arg(MaxPlayListBytes / (1024 * 1024)))
            .arg(path)
            .toStdString())
{
}

namespace {

bool HasDrive(const QString& entry)
{
    // A separator must follow the colon, so "C:song.mp3" doesn't count as having a drive.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    return drive.match(entry).hasMatch();
}

// The playlist's bytes; nothing when it can't be opened. Only a regular file of a sane size is read,
// and no more than that size even when it grows meanwhile.
std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing file passes this test and the next one; it fails at open and gives nullopt, which
    // the two parsers treat differently.
    if (info.exists() && !info.isFile())
        throw PlayListRefused(PlayListRefused::Reason::NotARegularFile, path);
    if (info.size() > MaxPlayListBytes)
        throw PlayListRefused(PlayListRefused::Reason::TooLarge, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than the limit is asked for, so that a file that grew after the size check is
    // refused instead of being cut short.
    QByteArray bytes = file.read(MaxPlayListBytes + 1);
    if (bytes.size() > MaxPlayListBytes)
        throw PlayListRefused(PlayListRefused::Reason::TooLarge, path);
    return bytes;
}

QStringList M3uEntries(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        throw PlayListOpenError(path);
    QStringList entries;
    for (const QString& line : SplitLines(DecodePlayListText(*bytes))) {
        // Lines are not trimmed, so only a "#" in the very first column makes a comment.
        if (!line.isEmpty() && !line.startsWith(u'#'))
            entries.append(line);
    }
    return entries;
}

// n of a key "File<n>" written as "File%d" writes it, or 0.
int FileKeyNumber(const QString& key)
{
    // The first digit can't be 0, so "File01" is no key and can't compete with "File1". Ten digits
    // may still overflow an int: "File9999999999" matches, but toInt clears ok and the result is
    // 0.
    static const QRegularExpression fileKey(QStringLiteral("^file([1-9][0-9]{0,9})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = fileKey.match(key);
    bool ok = false;
    const int n = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
    return ok ? n : 0;
}

// File1 to File<NumberOfEntries> of the section "playlist", missing and empty ones skipped. The keys
// are gathered from the section rather than looked up one number after another, so that a huge
// NumberOfEntries costs nothing.
QStringList PlsEntries(const QString& path)
{
    // An unreadable file counts as empty text, which leaves the count at 0; a refusal still leaves
    // as an exception.
    const ProfileFile profile(DecodePlayListText(ReadWholeFile(path).value_or(QByteArray())));
    const QString section = QStringLiteral("playlist");
    const int count = profile.readInteger(section, QStringLiteral("NumberOfEntries"), 0);
    // The map sorts by number whatever the order in the file, so File10 comes after File2.
    std::map<int, QString> byNumber;
    for (const auto& [key, value] : profile.sectionValues(section)) {
        const int n = FileKeyNumber(key);
        if (n >= 1 && n <= count)
            byNumber.try_emplace(n, value); // the first key of a name wins
    }
    QStringList entries;
    for (const auto& [n, value] : byNumber) {
        if (!value.isEmpty())
            entries.append(value);
    }
    return entries;
}

} // namespace

QString CompletePlayListEntry(const QString& folder, const QString& entry)
{
#ifdef Q_OS_WIN
    if (HasDrive(entry) || QDir::isAbsolutePath(entry))
        return entry;
    // The first two characters are the drive: "C:\music\" and "\a.mp3" give "C:\a.mp3".
    if (entry.startsWith(u'\\') || entry.startsWith(u'/'))
        return folder.left(2) + entry;
    return folder + entry;
#else
    QString path = entry;
    // This must come before the test for a leading slash, so that "\music\a.mp3" is taken as
    // rooted.
    path.replace(u'\\', u'/');
    if (HasDrive(path))
        return {};
    if (path.startsWith(u'/'))
        return path;
    return folder + path;
#endif
}

QStringList PlayListMpegEntries(const QString& playListPath)
{
    const QStringList entries = IsM3uFile(playListPath) ? M3uEntries(playListPath) : PlsEntries(playListPath);
    const QString folder = FolderOf(playListPath);
    QStringList paths;
    for (const QString& entry : entries) {
        const QString path = CompletePlayListEntry(folder, entry);
        if (!path.isEmpty() && IsMpegFile(path))
            paths.append(path);
    }
    return paths;
}

void LoadPlayList(const QString& playListPath, QStringList& paths)
{
    for (const QString& path : PlayListMpegEntries(playListPath))
        if (QFileInfo(path).isFile())
            paths.append(path);
}

QStringList ExpandPlayLists(const QStringList& files)
{
    QStringList paths;
    for (const QString& file : files) {
        if (IsPlayListFile(file))
            LoadPlayList(file, paths);
        else
            paths.append(file);
    }
    return paths;
}
