#pragma once
// M3U and PLS playlists: the existing MPEG audio files they name, in their order.

#include <QString>
#include <QStringList>
#include <stdexcept>

// An M3U playlist that can't be opened ends the whole command that read it; so does a playlist of
// either kind that is not a regular file (a pipe would block, a device never end) or that is larger
// than MaxPlayListBytes.
class PlayListOpenError : public std::runtime_error {
public:
    explicit PlayListOpenError(const QString& path);

protected:
    explicit PlayListOpenError(const std::string& text);
};

class PlayListRefused : public PlayListOpenError {
public:
    enum class Reason { NotARegularFile, TooLarge };
    PlayListRefused(Reason reason, const QString& path);
};

inline constexpr qint64 MaxPlayListBytes = 64 * 1024 * 1024;

// Appends to `paths` the completed entries of the playlist that name existing files with an MPEG
// audio extension; playlists named in it are not followed, anything else is passed over silently.
// ".M3U" is read as lines, any other extension as a profile file with the section "playlist".
// Throws PlayListOpenError when an M3U can't be opened; a PLS that can't be read names nothing.
// Throws PlayListRefused for a playlist that is not a regular file or is too large.
void LoadPlayList(const QString& playListPath, QStringList& paths);

// The completed entries of the playlist with an MPEG audio extension, whether the files exist or
// not (the command line reports the missing ones); throws as LoadPlayList does.
QStringList PlayListMpegEntries(const QString& playListPath);

// The files in order, each playlist among them (".M3U", ".PLS") replaced by what it names.
QStringList ExpandPlayLists(const QStringList& files);

// The full path of an entry of a playlist in `folder` (which ends with a separator): absolute paths
// and paths with a drive ("X:\") stay as they are, an entry starting with a separator is rooted at
// the folder's root, anything else is relative to the folder. On Linux a backslash separates
// folders too, and an entry with a drive names nothing (empty result).
QString CompletePlayListEntry(const QString& folder, const QString& entry);
