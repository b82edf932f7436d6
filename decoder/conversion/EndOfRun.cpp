/*
 * Copies the states of a run's entries into the window's rows, then plays the sound, shows the
 * errors and opens the folder, in that order, as the settings and the run's counts allow.
 */
#include "conversion/EndOfRun.h"

#include "conversion/ConversionPlan.h"
#include "conversion/ConversionRun.h"
#include "conversion/ErrorReport.h"

#include <QDir>

void FinishConversionRun(const ConversionRun& run, const EndOfRunSettings& settings, ErrorReport& report,
                         EndOfRunActions& actions)
{
    if (run.GetStartedCount() == 0)
        return;
    for (const TFileParam* entry : run.GetRunList()) {
        // An entry whose Index lies past the last row has no row to update.
        if (entry->Index >= actions.RowCount())
            continue;
        if (TFileParam* rowEntry = actions.RowEntry(entry->Index)) {
            rowEntry->State = entry->State;
            actions.ShowRowState(entry->Index, entry->State);
        }
    }
    // An abort silences only the sound; files done before it still open the folder below.
    if (settings.PlaySound && !run.IsAborted() && run.GetDoneCount() > 0)
        actions.PlayDoneSound();
    if (settings.ShowErrorMessage && report.ErrorCount() > 0) {
        actions.ShowErrorReport();
        report.ClearErrors();
    }
    if (settings.SpecifyOutputFolder && settings.OpenOutputFolder && run.GetDoneCount() > 0)
        actions.OpenFolder(IsExistingFolder(settings.OutputFolder) ? settings.OutputFolder : QDir::homePath());
}
