#pragma once
// The conversion run's face on a terminal: progress lines, the overwrite question with its five
// answers, the error report's lines and the summary.

#include "conversion/ConversionRun.h"
#include "cli/ConvertArguments.h"
#include "conversion/ErrorReport.h"

#include <QStringList>
#include <functional>
#include <iosfwd>

// Reads one answer line; false at the end of the input or when interrupted.
bool ReadAnswer(std::istream& in, QString& answer);

class ConsoleView : public ConversionView {
public:
    // `in` is the terminal to ask on, or null when there is none. `live` redraws the progress line
    // in place (a terminal); otherwise each file gets one line when it is left.
    ConsoleView(std::ostream& out, std::istream* in, OverwriteRule rule, bool live);

    void ShowFile(const TFileParam& entry, int number, int count) override;
    void ShowProgress(quint32 offset, quint32 range) override;
    void ShowPlayerState(const QString&) override {}
    OverwriteReply AskOverwrite(const QString& waveFile) override;
    // Only Ctrl+C closes a console run, and it keeps what was written.
    int AskAbort() override;
    void ShowEntryState(const TFileParam&) override {}
    void ScheduleClose() override;

    // Ends the line of the file last shown.
    void LeaveFile();
    // Called when the run is over (also synchronously from StartRun).
    std::function<void()> onRunOver;

private:
    void PrintProgress(bool final);
    // y yes, a yes to all, n no, o no to all, c cancel; 0 for anything else.
    static int AnswerCode(const QString& answer);

    std::ostream& out;
    std::istream* in;
    OverwriteRule rule;
    bool live;
    const TFileParam* shown = nullptr;
    int number = 0;
    int count = 0;
    int percent = 0;
};

struct RunTally {
    int done = 0;
    int skipped = 0;
    int failed = 0;
    QString abortedWave; // the partial wave file of an interrupted run
};

// Counts the run's entries; `unreadable` inputs that were left out count as failed.
RunTally TallyRun(const ConversionRun& run, int unreadable);
// "3 done, 1 skipped, 1 failed." and, after an interrupt, what was kept.
QString SummaryLine(const RunTally& tally, bool interrupted);
