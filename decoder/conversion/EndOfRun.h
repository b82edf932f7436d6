#pragma once
// What the main window does after the conversion window has closed: the rows' State column, the
// completion sound, the error report and the output folder, each when the settings ask for it.

#include "filelist/FileParam.h"

#include <QString>

class ConversionRun;
class ErrorReport;

struct EndOfRunSettings {
    bool PlaySound = false;
    bool ShowErrorMessage = true;
    bool SpecifyOutputFolder = false;
    bool OpenOutputFolder = true;
    QString OutputFolder;
};

class EndOfRunActions {
public:
    virtual ~EndOfRunActions() = default;
    virtual int RowCount() const = 0;
    virtual TFileParam* RowEntry(int row) const = 0;
    virtual void ShowRowState(int row, int32_t state) = 0;
    virtual void PlayDoneSound() = 0;
    virtual void ShowErrorReport() = 0; // modally
    virtual void OpenFolder(const QString& path) = 0;
};

// Nothing happens when no file was started. A missing output folder opens the home folder.
void FinishConversionRun(const ConversionRun& run, const EndOfRunSettings& settings, ErrorReport& report,
                         EndOfRunActions& actions);
