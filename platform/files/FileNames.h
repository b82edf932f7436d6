#pragma once
// Telling files apart by their names, as both programs do before they write one: links followed,
// the same file under two names found by its device and inode.

#include <QString>

#include <string>

namespace files {

// The path in the system's encoding, as ReplacingFile takes it.
std::string nativePath(const QString& path);

// Both names are of one file (the same device and inode, links followed); false when either is missing.
bool sameFile(const QString& a, const QString& b);

// What tells two output paths apart before either exists: the path with its links followed, as far
// as it exists.
QString pathKey(const QString& path);

} // namespace files
