#pragma once
// What "brisko --convert" is given, gathered into entries: the files named, each playlist among them
// replaced by what it names (a missing entry is reported as a missing file is), each folder by the MPEG audio files
// under it (FolderTree.h), each file read once; what isn't MPEG audio is left out and reported.

#include "conversion/ConversionResult.h"
#include "filelist/FileParam.h"

#include <QStringList>
#include <memory>
#include <vector>

struct ConvertCollection {
    std::vector<std::unique_ptr<TFileParam>> entries; // in the order given, each path once
    // Beside each entry: its folder relative to the named folder it was found in, with a trailing
    // separator; null for a file named directly or through a playlist.
    QStringList subfolders;
    std::vector<LeftOut> failures;
};

// Linear in the number of paths: a path is compared with the earlier ones by its key (SamePath).
ConvertCollection CollectInputs(const QStringList& inputs);

// `path` made absolute and clean, as the collection and the output folder take it.
QString AbsolutePath(const QString& path);
