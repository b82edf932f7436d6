#pragma once
// The conversion run's face on a terminal: a line for each file, in row order, as its part in the
// run ends; on a terminal one progress line for the whole run below them; the overwrite question
// with its five answers, the error report's lines and the summary.

#include "cli/BatchProgress.h"
#include "cli/ConvertArguments.h"
#include "conversion/ConversionRun.h"
#include "conversion/ErrorReport.h"

#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <functional>
#include <iosfwd>

// Reads one answer line; false at the end of the input or when interrupted.
bool ReadAnswer(std::istream& in, QString& answer);

class ConsoleView : public ConversionView {
public:
    // `in` is the terminal to ask on, or null when there is none. `live` keeps a progress line for
    // the whole run at the bottom, redrawn in place (a terminal).
    ConsoleView(std::ostream& out, std::istream* in, OverwriteRule rule, bool live);

    // The run's entries in order, before it starts: what the progress line counts.
    void SetEntries(const std::vector<TFileParam*>& entries);

    void ShowFile(const TFileParam&, int, int) override {}
    void ShowProgress(quint32, quint32) override {}
    void ShowFileProgress(const TFileParam& entry, quint32 offset, quint32 range) override;
    void ShowPlayerState(const QString&) override {}
    OverwriteReply AskOverwrite(const QString& waveFile) override;
    // Only Ctrl+C closes a console run, and it keeps what was written.
    int AskAbort() override;
    void ShowEntryState(const TFileParam&) override {}
    void ScheduleClose() override;
    // "File 2 of 5. 100% source -> wave: done".
    void EntrySettled(const TFileParam& entry, int number, int count) override;

    // Takes the progress line away (before the report and the summary).
    void EndProgress();
    // Called when the run is over (also synchronously from StartRun).
    std::function<void()> onRunOver;
    // Called as each entry's line would be printed, with its position in the run (from 0).
    std::function<void(const TFileParam& entry, int index)> onSettled;
    // No line for each file and no progress line (--quiet); questions are still asked.
    bool quiet = false;

private:
    void DrawProgress(bool force);
    void ClearProgress();
    // y yes, a yes to all, n no, o no to all, c cancel; 0 for anything else.
    static int AnswerCode(const QString& answer);

    std::ostream& out;
    std::istream* in;
    OverwriteRule rule;
    bool live;
    BatchProgress progress;
    QHash<const TFileParam*, int> positions; // of the entries in the run
    QHash<const TFileParam*, int> percents;  // of the files under way
    QElapsedTimer clock;
    qint64 drawnAt = -1; // ms on the clock; -1: no progress line shown
    QString drawn;
};

struct RunTally {
    int done = 0;
    int skipped = 0;
    int failed = 0;
    QStringList abortedWaves; // the partial wave files of an interrupted run
    double seconds = 0;       // of audio in the files done
};

// Counts the run's entries; `unreadable` inputs that were left out count as failed.
RunTally TallyRun(const ConversionRun& run, int unreadable);
// "3 done, 1 skipped, 1 failed." and, after an interrupt, what was kept.
QString SummaryLine(const RunTally& tally, bool interrupted);
// "Audio written: 2.35 hours (2:21:00)." (with verified outputs).
QString WrittenLine(const RunTally& tally);
