#pragma once
// `brisko --convert --json`: a JSON object a line on standard output as each file's part in the
// run ends, in the run's order, then a summary object. A file's object holds "input", "output"
// (null when none was written), "status" (done, skipped, failed, stopped), "reason" (the report's
// lines for it, joined; null when there are none), "seconds" of audio written (null when none) and
// "format" (what the WAV file holds; null when none was written). The summary object holds
// "summary": true, the counts "done", "skipped", "failed", "stopped", "seconds" and "interrupted".

#include "cli/ConsoleConversion.h"
#include "conversion/ErrorReport.h"
#include "settings/BriskoComm.h"

#include <QString>
#include <iosfwd>

class JsonResults {
public:
    // `report` is where the run puts its failure lines: those added since the last file ended are
    // the next file's reasons.
    JsonResults(std::ostream& out, const ErrorLines& report);

    // An input left out before the run, with its line.
    void LeftOut(const QString& input, const QString& line);
    // The entry's part in the run ended; `seconds` of audio in its wave file (0: none, or not known).
    void Settled(const TFileParam& entry, double seconds);
    void Summary(const RunTally& tally, bool interrupted);

private:
    std::ostream& out_;
    const ErrorLines& report_;
    qsizetype reported_ = 0; // lines of the report already given to a file
};
