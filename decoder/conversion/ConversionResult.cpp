#include "conversion/ConversionResult.h"

#include "conversion/ConversionRun.h"

#include <algorithm>

namespace {

FileRecord::Status StatusOf(int32_t state)
{
    switch (state) {
    case fsDone: return FileRecord::Done;
    case fsIdle: return FileRecord::Skipped;
    case fsError: return FileRecord::Failed;
    default: return FileRecord::Stopped;
    }
}

} // namespace

int ConversionResult::Count(FileRecord::Status status) const
{
    return int(std::count_if(files.begin(), files.end(), [status](const FileRecord& file) { return file.status == status; }));
}

ConversionResult ResultOf(const ConversionRun& run)
{
    ConversionResult result;
    result.plan = PlanOutcome::Ready;
    result.runList = run.GetRunList();
    for (int32_t index = 0; index < run.GetRunCount(); ++index) {
        const TFileParam& entry = *result.runList[size_t(index)];
        result.files.push_back({entry.FullPath, entry.WaveFile, StatusOf(entry.State), run.Told().Reason(index),
                                run.Told().Seconds(index)});
    }
    result.startedCount = run.GetStartedCount();
    result.doneCount = run.GetDoneCount();
    result.aborted = run.IsAborted();
    result.secondsWritten = run.Told().SecondsWritten();
    return result;
}
