#pragma once
// The conversion use case, for the window and the command line alike: it takes the list's rows (or
// the command line's entries), the output policy, a maker of players and a face; it plans the run
// (the run list, the output folder, the wave files, folders mirrored below the output folder), runs
// it, closes it, checks the outputs and ends with one result, which the face is given.

#include "conversion/ConversionResult.h"
#include "conversion/ConversionRun.h"
#include "conversion/JobLimit.h"
#include "filelist/ListRow.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ErrorReport;

struct ConversionRequest {
    std::vector<ListRow> rows; // the selected rows are taken, or all when none is (ConversionPlan.h)
    // Beside each row, by row index: its folder below the output folder, with a trailing separator;
    // null (or no such list) for a wave file straight in the output folder.
    QStringList subfolders;
    std::vector<LeftOut> leftOut; // inputs reported and left out before (they count as failed)
    // Every wave file goes there, created when missing (and the face agrees); none: beside its source.
    std::optional<QString> outputFolder;
    // The wave file of the one entry, in place of the name the rules give it (the command line's --output).
    std::optional<QString> waveFile;
    RunOptions options;
    int jobs = 1; // files decoded at once, lowered to what helps (JobLimit.h); 0: one a core
};

class ConversionFace : public ConversionView {
public:
    // The output folder is missing: may it be created (`question` says so)?
    virtual bool ConfirmCreateFolder(const QString& question) = 0;
    virtual void FolderNotCreated(const QString& failure) = 0;
    // Fewer jobs run than were asked for, because of `limit.bound` (told only for cores and open files).
    virtual void JobsLimited(const JobLimit& /*limit*/) {}
    // The conversion is over: planned to nothing, or run, closed and checked.
    virtual void ConversionOver(const ConversionResult& result) = 0;
};

class BatchConversion {
public:
    using PlayerFactory = std::function<std::unique_ptr<ConversionPlayer>()>;

    // `report` takes the run's failure lines; `overwritePrompt` is the setting the overwrite
    // question may switch off.
    BatchConversion(ConversionRequest request, PlayerFactory players, ConversionFace& face, ErrorReport& report,
                    bool& overwritePrompt);
    ~BatchConversion();
    BatchConversion(const BatchConversion&) = delete;
    BatchConversion& operator=(const BatchConversion&) = delete;

    // Plans the run. False when nothing is to be run; the face has been told the result then.
    bool Plan();
    // Plans (unless done) and starts the run; the face is told the result once it is over.
    void Start();

    // The face's closing (the window): as ConversionRun's. Close() ends the conversion once the
    // library has closed the outputs.
    bool CloseQuery();
    void Finish();
    void Close();
    bool CloseDeferred() const { return Run && Run->CloseDeferred(); }

    // A stop signal: nothing more starts, the files under way stop and are kept as far as they
    // got. After the last file has ended it changes nothing.
    void Interrupt();
    // The inputs left out so far: those of the request and, once planned, those the plan left out.
    const std::vector<LeftOut>& LeftOutInputs() const { return Request.leftOut; }
    bool IsOver() const { return Over; }
    const ConversionResult& Result() const { return Outcome; }

private:
    void Conclude(ConversionResult outcome);

    ConversionRequest Request;
    PlayerFactory MakePlayer;
    ConversionFace& Face;
    ErrorReport& Report;
    bool& OverwritePrompt;

    std::optional<PlanOutcome> Planned;
    std::vector<TFileParam*> RunList;
    std::vector<std::unique_ptr<ConversionPlayer>> Players;
    std::unique_ptr<ConversionRun> Run;
    bool Interrupted = false;
    bool Over = false;
    ConversionResult Outcome;
};
