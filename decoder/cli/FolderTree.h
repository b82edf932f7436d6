#pragma once
// The MPEG audio files under a folder named to `brisko --convert`.

#include <QString>
#include <QStringList>
#include <vector>

struct FoundFile {
    QString path;      // absolute
    QString subfolder; // its folder relative to the one named, with a trailing separator; empty at the top
};

struct FolderScan {
    std::vector<FoundFile> files;
    QStringList failures; // folders that could not be read, passed over
};

// Every file with an extension the file list accepts as MPEG audio (any letter case) under
// `folder`, depth first: each folder's files by name, then its subfolders by name. Symbolic links to
// folders are not followed (links to files are taken); a folder that can't be listed is reported.
FolderScan ScanFolderTree(const QString& folder);
