#include "cli/ConvertCollection.h"

#include "cli/FolderTree.h"
#include "filelist/FileEntryReader.h"
#include "filelist/FileNameRules.h"
#include "filelist/PlayList.h"
#include "reader/Kelpie.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

QString AbsolutePath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

ConvertCollection CollectInputs(const QStringList& inputs)
{
    ConvertCollection collection;
    QStringList paths;
    QHash<QString, QString> subfolderOf; // by PathKey; the first way a path came in counts
    const auto note = [&subfolderOf](const QString& path, const QString& subfolder) {
        const QString key = PathKey(path);
        if (!subfolderOf.contains(key))
            subfolderOf.insert(key, subfolder);
    };
    for (const QString& input : inputs) {
        const QString path = AbsolutePath(input);
        if (QFileInfo(path).isDir()) {
            FolderScan scan = ScanFolderTree(path);
            for (const FoundFile& file : scan.files) {
                note(file.path, file.subfolder.isNull() ? QStringLiteral("") : file.subfolder);
                paths << file.path;
            }
            for (const QString& line : scan.failures)
                collection.failures.push_back({input, line, int32_t(collection.entries.size())});
            continue;
        }
        if (!IsPlayListFile(path)) {
            note(path, QString());
            paths << path;
            continue;
        }
        try {
            paths << PlayListMpegEntries(path);
        } catch (const PlayListOpenError& error) {
            collection.failures.push_back({input, QString::fromUtf8(error.what()), int32_t(collection.entries.size())});
        }
    }
    TMPEGAudio reader;
    QSet<QString> listed; // PathKey of each entry
    for (const QString& path : paths) {
        const QString key = PathKey(path);
        if (listed.contains(key))
            continue;
        try {
            TFileParam entry = ReadFileEntry(reader, path);
            if (entry.Status == 3) {
                collection.failures.push_back(
                    {path, (QFileInfo::exists(path) ? "Not MPEG audio, left out: " : "No such file, left out: ") + path,
                     int32_t(collection.entries.size())});
            } else {
                listed.insert(key);
                collection.entries.push_back(std::make_unique<TFileParam>(std::move(entry)));
                collection.subfolders << subfolderOf.value(key);
            }
        } catch (const std::exception&) {
            collection.failures.push_back({path, ReadErrorLine(path), int32_t(collection.entries.size())});
        }
    }
    return collection;
}

void MirrorFolderTrees(ConvertCollection& collection, std::vector<TFileParam*>& runList, const QString& outputFolder)
{
    std::erase_if(runList, [&](TFileParam* entry) {
        const QString& subfolder = collection.subfolders.at(entry->Index);
        if (subfolder.isNull())
            return false;
        const QString target = outputFolder + subfolder;
        entry->WaveFile = target + ChangeFileExt(entry->FileName, QStringLiteral(".WAV"));
        if (QDir().mkpath(target))
            return false;
        collection.failures.push_back(
            {entry->FullPath, "Can't create the folder '" + target + "', left out: " + entry->FullPath, entry->Index});
        return true;
    });
}
