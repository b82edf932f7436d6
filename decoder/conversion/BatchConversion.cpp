#include "conversion/BatchConversion.h"

#include "conversion/ConversionPlan.h"

#include <QThread>

BatchConversion::BatchConversion(ConversionRequest request, PlayerFactory players, ConversionFace& face,
                                 ErrorReport& report, bool& overwritePrompt)
    : request(std::move(request))
    , makePlayer(std::move(players))
    , face(face)
    , report(report)
    , overwritePrompt(overwritePrompt)
{
}

// The run goes before its players.
BatchConversion::~BatchConversion()
{
    run.reset();
}

bool BatchConversion::Plan()
{
    if (planned)
        return *planned == PlanOutcome::Ready;
    runList = CollectRunList(request.rows);
    planned = runList.empty() ? PlanOutcome::Empty : PlanOutcome::Ready;
    if (request.outputFolder && !runList.empty()) {
        const FolderCheck check = PrepareOutputFolder(
            *request.outputFolder, [this](const QString& question) { return face.ConfirmCreateFolder(question); },
            [this](const QString& failure) { face.FolderNotCreated(failure); });
        if (check != FolderCheck::Ready)
            planned = check == FolderCheck::Declined ? PlanOutcome::FolderDeclined : PlanOutcome::FolderFailed;
    }
    if (*planned == PlanOutcome::Ready) {
        AssignWaveFiles(runList, request.outputFolder.has_value(), request.outputFolder.value_or(QString()));
        if (request.outputFolder)
            MirrorFolderTrees(runList, request.subfolders, *request.outputFolder, request.leftOut);
        return true;
    }
    ConversionResult nothing;
    nothing.plan = *planned;
    Conclude(std::move(nothing));
    return false;
}

void BatchConversion::Start()
{
    if (run || over || !Plan())
        return;
    if (interrupted) { // stopped before it started: nothing is converted
        Conclude(UnstartedResult(runList));
        return;
    }
    const int asked = request.jobs > 0 ? request.jobs : QThread::idealThreadCount();
    const JobLimit limit =
        LimitJobs(asked, int64_t(runList.size()), QThread::idealThreadCount(), FreeFileDescriptors(), OpenFileLimit());
    if (limit.bound == JobLimit::Cores || limit.bound == JobLimit::OpenFiles)
        face.JobsLimited(limit);
    std::vector<ConversionPlayer*> list;
    for (int job = 0; job < limit.jobs; ++job) {
        players.push_back(makePlayer());
        list.push_back(players.back().get());
    }
    run = std::make_unique<ConversionRun>(runList, std::move(list), face, report, overwritePrompt, request.options);
    run->WhenClosed([this] { Conclude(ResultOf(*run)); });
    run->StartRun();
}

bool BatchConversion::CloseQuery()
{
    return !run || run->CloseQuery();
}

void BatchConversion::Finish()
{
    if (run)
        run->Finish();
}

void BatchConversion::Close()
{
    if (run) {
        run->Close();
    } else if (!over && Plan()) { // closed before it started
        Conclude(UnstartedResult(runList));
    }
}

void BatchConversion::Interrupt()
{
    if (over || interrupted || (run && run->IsFinishing()))
        return;
    interrupted = true;
    if (!run)
        return; // planning: the run won't start
    run->CloseQuery(); // the face's abort question: the command line keeps what was written
    run->Close();
}

void BatchConversion::Conclude(ConversionResult outcome)
{
    over = true;
    result = std::move(outcome);
    result.leftOut = request.leftOut;
    result.interrupted = interrupted;
    face.ConversionOver(result);
}
