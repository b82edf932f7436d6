#pragma once
// `brisko --convert --json`: a JSON object a line on standard output as each file's part in the
// run ends, in the run's order, then a summary object. A file's object holds "input", "output"
// (null when none was written), "status" (done, skipped, failed, stopped), "reason" (the report's
// lines for it, joined; null when there are none), "seconds" of audio written (null when none) and
// "format" (what the WAV file holds; null when none was written). An input left out before the run
// (not MPEG audio, missing) has its object where it stood among them. The summary object holds
// "summary": true, the counts "done", "skipped", "failed", "stopped", "seconds" and "interrupted".

#include "cli/ConsoleConversion.h"
#include "cli/ConvertCollection.h"
#include "conversion/ErrorReport.h"
#include "settings/BriskoComm.h"

#include <QString>
#include <iosfwd>

class JsonResults {
public:
    // `report` is where the run puts its failure lines: those added since the last file ended are
    // the next file's reasons. `leftOut` are the inputs left out before the run.
    JsonResults(std::ostream& out, const ErrorLines& report, std::vector<LeftOut> leftOut);

    // The entry's part in the run ended; `seconds` of audio in its wave file (0: none, or not known).
    void Settled(const TFileParam& entry, double seconds);
    // Tells the inputs left out after the last entry, then the summary.
    void Summary(const RunTally& tally, bool interrupted);

private:
    // Tells the inputs left out that stood before the entry of row `index`.
    void LeftOutBefore(int32_t index);

    std::ostream& out_;
    const ErrorLines& report_;
    std::vector<LeftOut> leftOut_; // by where they stood
    size_t told_ = 0;              // of leftOut_
    qsizetype reported_ = 0;       // lines of the report already given to a file
};
