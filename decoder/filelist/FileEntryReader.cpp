/*
 * Runs the caller's reader over one path and copies what it found into a list entry, and words the
 * message for a file that failed.
 */
#include "filelist/FileEntryReader.h"

#include "filelist/FileNameRules.h"
#include "reader/Kelpie.h"

TFileParam ReadFileEntry(TMPEGAudio& reader, const QString& path)
{
    reader.Clear();
    reader.SetFileName(path);
    TFileParam entry;
    entry.FileName = FileNameOf(path);
    entry.FullPath = path;
    // Only the last extension goes: "a.b.mp3" gives "a.b.WAV".
    entry.WaveFile = ChangeFileExt(path, QStringLiteral(".WAV"));
    entry.Info = reader.Info;
    entry.Status = reader.IsMPEGAudio() ? 0 : 3;
    entry.State = fsIdle;
    return entry;
}

QString ReadErrorLine(const QString& path)
{
    return QStringLiteral("Error read file: ") + path;
}
