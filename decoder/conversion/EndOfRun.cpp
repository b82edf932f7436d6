#include "conversion/EndOfRun.h"

#include "conversion/ConversionPlan.h"
#include "conversion/ErrorReport.h"

#include <QDir>

void FinishConversionRun(const ConversionResult& result, const EndOfRunSettings& settings, ErrorReport& report,
                         EndOfRunActions& actions)
{
    if (result.startedCount == 0)
        return;
    for (const TFileParam* entry : result.runList) {
        if (entry->Index >= actions.RowCount())
            continue;
        if (TFileParam* rowEntry = actions.RowEntry(entry->Index)) {
            rowEntry->State = entry->State;
            actions.ShowRowState(entry->Index, entry->State);
        }
    }
    if (settings.PlaySound && !result.aborted && result.doneCount > 0)
        actions.PlayDoneSound();
    if (settings.ShowErrorMessage && report.ErrorCount() > 0) {
        actions.ShowErrorReport();
        report.ClearErrors();
    }
    if (settings.SpecifyOutputFolder && settings.OpenOutputFolder && result.doneCount > 0)
        actions.OpenFolder(IsExistingFolder(settings.OutputFolder) ? settings.OutputFolder : QDir::homePath());
}
