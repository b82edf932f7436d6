#include "conversion/BatchConversion.h"

#include "conversion/ConversionPlan.h"

#include <QThread>

BatchConversion::BatchConversion(ConversionRequest request, PlayerFactory players, ConversionFace& face,
                                 ErrorReport& report, bool& overwritePrompt)
    : Request(std::move(request))
    , MakePlayer(std::move(players))
    , Face(face)
    , Report(report)
    , OverwritePrompt(overwritePrompt)
{
}

// The run goes before its players.
BatchConversion::~BatchConversion()
{
    Run.reset();
}

bool BatchConversion::Plan()
{
    if (Planned)
        return *Planned == PlanOutcome::Ready;
    RunList = CollectRunList(Request.rows);
    Planned = RunList.empty() ? PlanOutcome::Empty : PlanOutcome::Ready;
    if (Request.outputFolder && !RunList.empty()) {
        const FolderCheck check = PrepareOutputFolder(
            *Request.outputFolder, [this](const QString& question) { return Face.ConfirmCreateFolder(question); },
            [this](const QString& failure) { Face.FolderNotCreated(failure); });
        if (check != FolderCheck::Ready)
            Planned = check == FolderCheck::Declined ? PlanOutcome::FolderDeclined : PlanOutcome::FolderFailed;
    }
    if (*Planned == PlanOutcome::Ready) {
        AssignWaveFiles(RunList, Request.outputFolder.has_value(), Request.outputFolder.value_or(QString()));
        if (Request.outputFolder)
            MirrorFolderTrees(RunList, Request.subfolders, *Request.outputFolder, Request.leftOut);
        if (Request.waveFile)
            for (TFileParam* entry : RunList)
                entry->WaveFile = *Request.waveFile;
        return true;
    }
    ConversionResult nothing;
    nothing.plan = *Planned;
    Conclude(std::move(nothing));
    return false;
}

void BatchConversion::Start()
{
    if (Run || Over || !Plan())
        return;
    if (Interrupted) { // stopped before it started: nothing is converted
        Conclude(UnstartedResult(RunList));
        return;
    }
    const int asked = Request.jobs > 0 ? Request.jobs : QThread::idealThreadCount();
    const JobLimit limit =
        LimitJobs(asked, int64_t(RunList.size()), QThread::idealThreadCount(), FreeFileDescriptors(), OpenFileLimit());
    if (limit.bound == JobLimit::Cores || limit.bound == JobLimit::OpenFiles)
        Face.JobsLimited(limit);
    std::vector<ConversionPlayer*> list;
    for (int job = 0; job < limit.jobs; ++job) {
        Players.push_back(MakePlayer());
        list.push_back(Players.back().get());
    }
    Run = std::make_unique<ConversionRun>(RunList, std::move(list), Face, Report, OverwritePrompt, Request.options);
    Run->WhenClosed([this] { Conclude(ResultOf(*Run)); });
    Run->StartRun();
}

bool BatchConversion::CloseQuery()
{
    return !Run || Run->CloseQuery();
}

void BatchConversion::Finish()
{
    if (Run)
        Run->Finish();
}

void BatchConversion::Close()
{
    if (Run) {
        Run->Close();
    } else if (!Over && Plan()) { // closed before it started
        Conclude(UnstartedResult(RunList));
    }
}

void BatchConversion::Interrupt()
{
    if (Over || Interrupted || (Run && Run->IsFinishing()))
        return;
    Interrupted = true;
    if (!Run)
        return; // planning: the run won't start
    Run->CloseQuery(); // the face's abort question: the command line keeps what was written
    Run->Close();
}

void BatchConversion::Conclude(ConversionResult outcome)
{
    Over = true;
    Outcome = std::move(outcome);
    Outcome.leftOut = Request.leftOut;
    Outcome.interrupted = Interrupted;
    Face.ConversionOver(Outcome);
}
