#include "conversion/ConversionPlan.h"

#include "filelist/FileNameRules.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

std::vector<TFileParam*> CollectRunList(const std::vector<ListRow>& rows)
{
    // A selected row without an entry counts here as well: if it is the only one selected, the run
    // list is empty and not the whole list.
    const bool anySelected = std::any_of(rows.begin(), rows.end(), [](const ListRow& row) { return row.selected; });
    std::vector<TFileParam*> runList;
    for (size_t index = 0; index < rows.size(); ++index) {
        const ListRow& row = rows[index];
        if (anySelected && !row.selected)
            continue;
        if (!row.entry)
            continue;
        // This is the row's place in the full list: with rows 0 and 2 selected, the entries get 0
        // and 2 while standing at 0 and 1 in the run list. An entry left out by the status test
        // below gets its index too.
        row.entry->Index = int32_t(index);
        if (row.entry->Status == 3)
            continue;
        row.entry->State = fsIdle;
        runList.push_back(row.entry);
    }
    return runList;
}

QString WithTrailingSeparator(const QString& folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder;
    return folder + QDir::separator();
}

QString WaveFilePath(const TFileParam& entry, bool specifyOutputFolder, const QString& outputFolder)
{
    const QString wave = QStringLiteral(".WAV");
    // Entries with the same FileName from different folders get the same path here; once a run has
    // started one of them, ConversionRun refuses the others.
    if (specifyOutputFolder)
        return WithTrailingSeparator(outputFolder) + ChangeFileExt(entry.FileName, wave);
    return ChangeFileExt(entry.FullPath, wave);
}

void AssignWaveFiles(const std::vector<TFileParam*>& entries, bool specifyOutputFolder, const QString& outputFolder)
{
    for (TFileParam* entry : entries)
        entry->WaveFile = WaveFilePath(*entry, specifyOutputFolder, outputFolder);
}

bool IsExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

namespace {

FolderCheck PrepareFolder(const QString& folder, const QString& shown, const QString& failure,
                          const std::function<bool(const QString&)>& confirmCreate,
                          const std::function<void(const QString&)>& reportFailure)
{
    if (IsExistingFolder(folder))
        return FolderCheck::Ready;
    if (!confirmCreate("The output folder '" + shown + "' not existing, Do you want create it?"))
        return FolderCheck::Declined;
    // Another run (a job beside this one) may have made it meanwhile.
    if (folder.isEmpty() || (!QDir().mkdir(folder) && !IsExistingFolder(folder))) {
        reportFailure(failure);
        return FolderCheck::CreateFailed;
    }
    return FolderCheck::Ready;
}

} // namespace

FolderCheck PrepareOutputFolder(const QString& folder, const std::function<bool(const QString&)>& confirmCreate,
                                const std::function<void(const QString&)>& reportFailure)
{
    return PrepareFolder(folder, folder, "The output folder '" + folder + "' can't be create, plase check options! ",
                         confirmCreate, reportFailure);
}

FolderCheck PrepareTypedOutputFolder(const QString& typed, const std::function<bool(const QString&)>& confirmCreate,
                                     const std::function<void(const QString&)>& reportFailure)
{
    return PrepareFolder(typed.trimmed(), typed,
                         "The output folder '" + typed + "' incorrect, choose one again, please.", confirmCreate,
                         reportFailure);
}
