#pragma once
// What a conversion ends with: one record a file of the run, in row order, and the run's counts.

#include "filelist/FileParam.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class ConversionRun;

enum class PlanOutcome {
    Ready,          // the run took place
    Empty,          // nothing to convert
    FolderDeclined, // the output folder is missing and may not be created
    FolderFailed,   // the output folder could not be created
};

// An input reported and left out before the run: the name as it came in, the report's line, and
// where it stood among the entries (the row index of the entry it came before).
struct LeftOut {
    QString input;
    QString line;
    int32_t before = 0;
};

struct FileRecord {
    enum Status { Done, Skipped, Failed, Stopped };
    QString input;  // the MPEG file
    QString output; // its wave file
    Status status = Skipped;
    QString reason;      // the report's lines of a failed file
    double seconds = 0;  // of audio in its wave file (with checked outputs)
};

struct ConversionResult {
    PlanOutcome plan = PlanOutcome::Empty;
    bool interrupted = false;       // a stop signal ended the run (or its planning)
    std::vector<TFileParam*> runList; // the run's entries (not owned), their states as the run left them
    std::vector<FileRecord> files;  // one for each entry of runList
    std::vector<LeftOut> leftOut;   // the inputs left out before the run
    int32_t startedCount = 0;
    int32_t doneCount = 0;
    bool aborted = false;
    double secondsWritten = 0; // of the files checked as done

    int Count(FileRecord::Status status) const;
};

// The result of a run that is over and closed.
ConversionResult ResultOf(const ConversionRun& run);
// The result of a run that never started: its entries as they are.
ConversionResult UnstartedResult(const std::vector<TFileParam*>& runList);
