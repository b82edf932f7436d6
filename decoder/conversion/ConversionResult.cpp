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

ConversionResult UnstartedResult(const std::vector<TFileParam*>& runList)
{
    ConversionResult result;
    result.plan = PlanOutcome::Ready;
    result.runList = runList;
    for (const TFileParam* entry : runList)
        result.files.push_back({entry->FullPath, entry->WaveFile, StatusOf(entry->State), QString(), 0});
    return result;
}

ConversionResult ResultOf(const ConversionRun& run)
{
    ConversionResult result = UnstartedResult(run.GetRunList());
    for (int32_t index = 0; index < run.GetRunCount(); ++index) {
        result.files[size_t(index)].reason = run.Told().Reason(index);
        result.files[size_t(index)].seconds = run.Told().Seconds(index);
    }
    result.startedCount = run.GetStartedCount();
    result.doneCount = run.GetDoneCount();
    result.aborted = run.IsAborted();
    result.secondsWritten = run.Told().SecondsWritten();
    return result;
}
