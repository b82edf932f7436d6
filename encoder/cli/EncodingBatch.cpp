#include "cli/EncodingBatch.h"

#include "cli/ConsoleReporter.h"
#include "console/ArgumentNames.h"
#include "engine/EngineInterfaces.h"
#include "engine/Layer3Encoder.h"
#include "engine/StringTable.h"
#include "engine/WindowMessages.h"
#include "files/FileNames.h"
#include "files/ReplacingFile.h"
#include "settings/OutputNaming.h"

#include <QFileInfo>

#include <algorithm>

namespace {

QString InUseText(const QString& output)
{
    return QStringLiteral("%1 is being written by another run; it is left to that run.").arg(output);
}

QString OutputFormText(const CLayer3Encoder& engine)
{
    return engine.GetWriteWave() ? QStringLiteral("RIFF wave") : QStringLiteral("raw stream");
}

} // namespace

// One job: an engine with its worker, and what the engine tells about the input it encodes.
class EncodingJob : public EncoderMessageSink, public EncoderProgressBar, public EncoderNotificationTarget {
public:
    explicit EncodingJob(EncodingBatch& batch)
        : batch_(batch)
    {
        engine.SetMessageSink(this);
        engine.SetProgressBar(this);
        engine.SetNotificationTarget(this, WM_ENCODE_FINISHED);
    }

    void ShowMessage(int messageId, const QString& text) override
    {
        // The engine can't tell a locked output from one it may not write: the command line can.
        const QString said = input && messageId == IdsOutputNotOpened
                                  && ReplacingFile::InUse(files::nativePath(input->output))
                               ? InUseText(input->output)
                               : text;
        if (input) {
            input->messageShown = true;
            batch_.Say(*input, said);
        } else {
            batch_.console_.ShowMessage(0, said);
        }
    }
    void SetRange(int minimum, int maximum) override
    {
        minimum_ = minimum;
        maximum_ = maximum;
    }
    void SetPosition(int position) override
    {
        if (maximum_ <= minimum_)
            return;
        // The bar's return to 0 at the end is not news.
        fraction = std::max(fraction, std::min(1.0, double(position - minimum_) / double(maximum_ - minimum_)));
        batch_.ShowProgress();
    }
    void Notify(unsigned) override { batch_.JobEnded(*this); }

    // Emptying the range makes SetPosition ignore positions until the engine sets the range of the
    // new run.
    void Take(EncodingBatch::Input& next)
    {
        input = &next;
        fraction = 0;
        minimum_ = maximum_ = 0;
    }

    EncodingBatch::Input* input = nullptr; // what the engine encodes; null while idle
    double fraction = 0;                   // of the input's data encoded

private:
    EncodingBatch& batch_;
    int minimum_ = 0;
    int maximum_ = 0;

public:
    CLayer3Encoder engine; // last: it goes first, serving its worker's messages while it ends
};

// The request and the console are kept by reference, so both must outlive the batch.
EncodingBatch::EncodingBatch(const EncodeRequest& request, ConsoleReporter& console)
    : request_(request)
    , console_(console)
{
    for (const QString& path : request.inputs) {
        Input input;
        input.path = path;
        input.output = !request.output.isEmpty()
                         ? request.output
                         : DefaultOutputName(path, request.outputFolder.value_or(request.conversionDir),
                                             request.writeWave);
        // At least 1, so that an empty or unreadable file still counts and the total isn't 0 while
        // inputs remain.
        input.weight = std::max<qint64>(1, QFileInfo(path).size());
        inputs_.push_back(input);
    }
    // No more jobs than inputs: 8 jobs for 3 files make 3. The list must hold at least one input,
    // as clamp needs an upper bound no lower than 1.
    const std::size_t jobs = std::clamp<std::size_t>(std::size_t(std::max(1, request.jobs)), 1, inputs_.size());
    for (std::size_t i = 0; i < jobs; ++i)
        jobs_.push_back(std::make_unique<EncodingJob>(*this));
}

// Defined here because destroying the unique_ptrs needs the complete EncodingJob, which the header
// only declares.
EncodingBatch::~EncodingBatch() = default;

void EncodingBatch::Run()
{
    StartInputs();
    // When every input failed to start, no worker is left whose end would quit the loop, so it
    // isn't entered.
    if (std::any_of(jobs_.begin(), jobs_.end(), [](const auto& job) { return job->input != nullptr; }))
        loop_.exec();
}

void EncodingBatch::Cancel()
{
    // Set before the requests, so that a job ending because of them finds no further input to
    // start.
    cancelled_ = true;
    for (const auto& job : jobs_)
        if (job->input)
            job->engine.RequestCancel();
}

void EncodingBatch::StartInputs()
{
    for (const auto& job : jobs_) {
        while (!job->input && !cancelled_ && next_ < inputs_.size())
            StartOn(*job, inputs_[next_++]);
    }
}

bool EncodingBatch::OutputRefused(Input& input)
{
    const QString key = files::pathKey(input.output);
    for (const Input& other : inputs_) {
        if (&other == &input)
            continue; // its own input is the engine's to refuse
        if (other.wrote && (files::pathKey(other.output) == key || files::sameFile(other.output, input.output))) {
            Say(input, QStringLiteral("%1 is the output of %2 in this run and is not replaced.")
                           .arg(input.output, other.path));
            return true;
        }
        if (files::sameFile(other.path, input.output)) {
            Say(input, QStringLiteral("%1 is an input of this run and is not replaced.").arg(input.output));
            return true;
        }
    }
    return false;
}

bool EncodingBatch::StartOn(EncodingJob& job, Input& input)
{
    job.Take(input);
    CLayer3Encoder& engine = job.engine;
    engine.SetWriteWave(request_.writeWave);
    engine.SetWriteTags(request_.writeTags);
    // What a killed run left of the output goes, whatever becomes of this input.
    ReplacingFile::RemoveStale(files::nativePath(input.output));
    std::optional<int> index;
    if (request_.undecodable.contains(input.path))
        Say(input, console::UndecodableNameMessage(input.path));
    else if (engine.OpenInput(input.path))
        index = ChooseFormat(job, input);
    if (index && OutputRefused(input))
        index.reset();
    // Nobody has seen a default name before the run: it never replaces a file unasked (the file
    // might be the very original that the input was made from).
    const QFileInfo existing(input.output);
    if (index && request_.output.isEmpty() && !request_.overwrite && (existing.exists() || existing.isSymLink())) {
        Say(input, QStringLiteral("%1 exists and is kept; name it with --output or give --overwrite to replace it.")
                       .arg(input.output));
        index.reset();
    }
    if (index && ReplacingFile::InUse(files::nativePath(input.output))) {
        Say(input, InUseText(input.output));
        index.reset();
    }
    if (index) {
        engine.SetFormatIndex(*index);
        engine.SetOutputName(input.output);
        // Told only once the run is under way: a refusal comes alone.
        if (engine.StartEncoding()) {
            input.outcome = Outcome::Running;
            input.wrote = true;
            input.format = QStringLiteral("%1, %2").arg(OutputFormText(engine), engine.FormatName(*index));
            if (engine.InputFormat().avgBytesPerSec > 0 && !engine.InputIsStream())
                input.seconds = double(engine.DataLength()) / engine.InputFormat().avgBytesPerSec;
            Tell(input,
                 QStringLiteral("encoding %1 to %2 (%3, %4)")
                     .arg(input.path, engine.GetOutputName(), engine.FormatName(*index), OutputFormText(engine)));
            return true;
        }
    }
    input.outcome = Outcome::Failed;
    job.input = nullptr;
    TellEnded(false);
    return false;
}

std::optional<int> EncodingBatch::ChooseFormat(EncodingJob& job, Input& input)
{
    CLayer3Encoder& engine = job.engine;
    if (request_.formatIndex) {
        if (*request_.formatIndex >= engine.FormatCount()) {
            formatNotOffered_ = true;
            Say(input,
                QStringLiteral("There is no format %1; --formats lists those offered.").arg(*request_.formatIndex));
            return std::nullopt;
        }
        return *request_.formatIndex;
    }
    if (request_.preset == Preset::Isdn && !engine.IsdnPresetOffered()) {
        Say(input, QStringLiteral("The installed codec's edition does not offer the ISDN preset."));
        return std::nullopt;
    }
    return engine.PresetFormat(request_.preset);
}

void EncodingBatch::JobEnded(EncodingJob& job)
{
    Input* input = job.input;
    job.input = nullptr;
    if (input) {
        input->outcome = input->messageShown ? Outcome::Failed : cancelled_ ? Outcome::Cancelled : Outcome::Encoded;
        ShowProgress();
        TellEnded(false);
    }
    StartInputs();
    if (std::none_of(jobs_.begin(), jobs_.end(), [](const auto& job) { return job->input != nullptr; }))
        loop_.quit();
}

void EncodingBatch::ShowProgress()
{
    // After its failure a lone input's progress line has nothing more to tell.
    if (inputs_.size() == 1 && inputs_.front().messageShown)
        return;
    qint64 total = 0;
    double done = 0;
    for (const Input& input : inputs_) {
        if (input.outcome == Outcome::Failed)
            continue; // nothing more to do for it
        total += input.weight;
        if (input.outcome == Outcome::Encoded)
            done += double(input.weight);
    }
    for (const auto& job : jobs_)
        if (job->input)
            done += job->fraction * double(job->input->weight);
    console_.ShowPercent(total > 0 ? int(std::min(100.0, done * 100 / double(total))) : 100, ProgressSuffix());
}

QString EncodingBatch::ProgressSuffix() const
{
    if (inputs_.size() < 2)
        return {};
    // Failed and cancelled inputs count as ended too, so this number can be higher than that of
    // the encoded files.
    const auto ended = std::count_if(inputs_.begin(), inputs_.end(), [](const Input& input) {
        return input.outcome != Outcome::Pending && input.outcome != Outcome::Running;
    });
    return QStringLiteral(" (%1 of %2 files)").arg(ended).arg(inputs_.size());
}

void EncodingBatch::Say(Input& input, const QString& text)
{
    input.messages << text;
    console_.Say(inputs_.size() < 2 ? text : input.path + QStringLiteral(": ") + text);
}

void EncodingBatch::Tell(const Input& input, const QString& text)
{
    console_.Tell(inputs_.size() < 2 ? text : input.path + QStringLiteral(": ") + text);
}

void EncodingBatch::TellEnded(bool all)
{
    for (; told_ < inputs_.size(); ++told_) {
        const Input& input = inputs_[told_];
        const bool ended = input.outcome != Outcome::Pending && input.outcome != Outcome::Running;
        if (!ended && !all)
            return;
        if (!onInputEnded)
            continue;
        InputResult result;
        result.input = input.path;
        result.reasons = input.messages;
        switch (input.outcome) {
        case Outcome::Encoded:
            result.status = QStringLiteral("done");
            result.seconds = input.seconds;
            break;
        case Outcome::Failed: result.status = QStringLiteral("failed"); break;
        default: result.status = QStringLiteral("stopped"); break;
        }
        if (input.outcome == Outcome::Encoded || input.outcome == Outcome::Cancelled) {
            result.output = input.output;
            result.format = input.format;
        }
        onInputEnded(result);
    }
}

void EncodingBatch::EndReport(bool interrupted)
{
    const auto count = [this](Outcome outcome) {
        return std::count_if(inputs_.begin(), inputs_.end(),
                             [outcome](const Input& input) { return input.outcome == outcome; });
    };
    const bool complete = !interrupted && count(Outcome::Encoded) == qsizetype(inputs_.size());
    console_.EndProgress(complete, ProgressSuffix());
    for (Input& input : inputs_)
        if (input.outcome == Outcome::Cancelled)
            Say(input, QStringLiteral("cancelled; %1 holds what was encoded until then.").arg(input.output));
    TellEnded(true);
    // Without a progress line, the summary says what was done even for a single input.
    if (inputs_.size() > 1 || !console_.Live())
        console_.Tell(QStringLiteral("%1 of %2 encoded, %3 failed%4.")
                          .arg(count(Outcome::Encoded))
                          .arg(inputs_.size())
                          .arg(count(Outcome::Failed))
                          .arg(interrupted ? QStringLiteral("; cancelled") : QString()));
}

int EncodingBatch::ExitStatus(std::optional<int> stopped) const
{
    // The order sets the priority: a format that isn't offered outranks a failed input, and both
    // outrank the status of a stop signal.
    if (formatNotOffered_)
        return 2;
    if (std::any_of(inputs_.begin(), inputs_.end(),
                    [](const Input& input) { return input.outcome == Outcome::Failed; }))
        return 1;
    if (stopped)
        return *stopped;
    // Inputs still pending or cancelled are neither failed nor encoded; without a stop status they
    // give 1.
    const bool allEncoded = std::all_of(inputs_.begin(), inputs_.end(),
                                        [](const Input& input) { return input.outcome == Outcome::Encoded; });
    return allEncoded ? 0 : 1;
}
