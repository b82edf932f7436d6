#pragma once
// What the file list accepts by name, and how it compares paths.

#include <QString>

// ".MP3", ".MP2" or ".MP1", letter case ignored.
bool IsMpegFile(const QString& path);
// An MPEG audio file or a playlist (".M3U", ".PLS"), letter case ignored.
bool IsAcceptedFile(const QString& path);
// ".M3U" or ".PLS", letter case ignored.
bool IsPlayListFile(const QString& path);
bool IsM3uFile(const QString& path);

// Two paths name the same list entry when their texts are equal by the platform's rule: exactly on
// Linux, ignoring letter case on Windows. Other spellings of one file count as different.
bool SamePath(const QString& a, const QString& b);
// Equal for exactly the paths that SamePath takes as the same.
QString PathKey(const QString& path);

// The folder part of a path, ending with the platform's separator ("/music/a.mp3" gives "/music/").
QString FolderOf(const QString& path);
// The file name without its folder.
QString FileNameOf(const QString& path);
// The path with its extension (if any) replaced by `extension`, which starts with a dot.
QString ChangeFileExt(const QString& path, const QString& extension);
