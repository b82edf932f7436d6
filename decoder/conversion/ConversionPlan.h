#pragma once
// What the Convert command works out before a run: which entries take part, the output folder,
// and each entry's wave file.

#include "filelist/FileParam.h"
#include "filelist/ListRow.h"

#include <QString>
#include <functional>
#include <vector>

// The selected rows, or all rows when none is selected, in row order; rows without an entry and
// entries that aren't MPEG audio are left out. Each entry taken gets its row index and fsIdle.
std::vector<TFileParam*> CollectRunList(const std::vector<ListRow>& rows);

// The folder followed by a separator unless it ends in one.
QString WithTrailingSeparator(const QString& folder);

// The entry's file name in the output folder, or its source path, with the extension ".WAV".
QString WaveFilePath(const TFileParam& entry, bool specifyOutputFolder, const QString& outputFolder);
void AssignWaveFiles(const std::vector<TFileParam*>& entries, bool specifyOutputFolder, const QString& outputFolder);

// The path's attributes can be read and say it is a folder.
bool IsExistingFolder(const QString& path);

enum class FolderCheck { Ready, Declined, CreateFailed };

// A missing output folder is created (that single folder; its parent must exist) when
// `confirmCreate` agrees to the question it is given; a failed creation goes to `reportFailure`.
FolderCheck PrepareOutputFolder(const QString& folder, const std::function<bool(const QString&)>& confirmCreate,
                                const std::function<void(const QString&)>& reportFailure);
// The same for the configuration dialog's OK: the folder as typed, blanks around it left out; the
// question and the failure name it as typed, and the failure asks for another folder.
FolderCheck PrepareTypedOutputFolder(const QString& typed, const std::function<bool(const QString&)>& confirmCreate,
                                     const std::function<void(const QString&)>& reportFailure);
