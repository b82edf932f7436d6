#pragma once
// Reads one file through the reader object into a fresh file list entry.

#include "filelist/FileParam.h"

#include <QString>

class TMPEGAudio;

// Clears the reader, lets it read `path` and fills the entry from it: names, the wave file path,
// a copy of the reader's Info and Status 0 (MPEG audio) or 3 (not); Index 0 and State fsIdle.
TFileParam ReadFileEntry(TMPEGAudio& reader, const QString& path);

// The line that reports a file whose handling failed while it was read or added.
QString ReadErrorLine(const QString& path);
