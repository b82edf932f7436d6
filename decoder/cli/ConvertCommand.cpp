#include "cli/ConvertCommand.h"

#include "cli/ConsoleConversion.h"
#include "cli/ConvertArguments.h"
#include "cli/ConvertCollection.h"
#include "cli/JsonResults.h"
#include "console/ArgumentNames.h"
#include "console/NameList.h"
#include "console/StopSignals.h"
#include "conversion/ConversionPlan.h"
#include "conversion/ErrorReport.h"
#include "conversion/XaudioConversionPlayer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <iostream>
#include <memory>
#include <utility>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

std::string Local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

// One player of the library a job, each with its own decoding thread, at the normal priority as any
// other command a user starts (the window's below-normal player would yield to whatever else the
// machine runs). A library that can't be used is told once; every file then fails as a decoder error.
BatchConversion::PlayerFactory XaudioJobs(std::ostream& err)
{
    return [&err, told = false]() mutable {
        auto component = std::make_unique<TXaudioPlayer>();
        try {
            component->Init();
        } catch (const XaudioError& error) {
            if (!std::exchange(told, true))
                err << "brisko: " << Local(QString::fromUtf8(error.what())) << '\n';
        }
        return std::make_unique<XaudioConversionPlayer>(std::move(component));
    };
}

// The inputs gathered, and what the command line's run does beyond the window's.
ConversionRequest CommandLineRequest(const ConvertOptions& options, const ConvertCollection& collection,
                                     const QStringList& unnamed, bool toStandardOutput)
{
    ConversionRequest request;
    for (const auto& entry : collection.entries)
        request.rows.push_back({entry.get(), false});
    request.subfolders = collection.subfolders;
    request.leftOut = collection.failures;
    for (const QString& input : unnamed)
        request.leftOut.push_back(
            {input, console::UndecodableNameMessage(input), int32_t(collection.entries.size())});
    if (options.outputFolder)
        request.outputFolder = WithTrailingSeparator(AbsolutePath(*options.outputFolder));
    if (options.output)
        request.waveFile = toStandardOutput ? *options.output : AbsolutePath(*options.output);
    request.options.tags = options.tags;
    // Standard output can't be read back to be checked.
    request.options.verifyOutputs = !toStandardOutput;
    request.options.playAtOnce = true;
    request.options.closeWhenOver = true;
    request.jobs = options.jobs;
    return request;
}

} // namespace

int RunConvertCommand(const QStringList& arguments, std::ostream& out, std::ostream& err, std::istream* terminal,
                      bool live, const QStringList& undecodableArguments)
{
    QString usageError;
    std::optional<ConvertOptions> options = ParseConvertArguments(arguments, usageError);
    if (!options) {
        err << "brisko: " << Local(usageError) << '\n' << Local(ConvertUsage());
        return ExitUsage;
    }
    if (options->help) {
        out << Local(ConvertUsage());
        return 0;
    }
    QStringList undecodable = undecodableArguments;
    if (options->filesFrom) {
        QString listError;
        const std::optional<console::NameList> list = console::ReadNameList(*options->filesFrom, options->nulSeparated,
                                                                            listError);
        if (!list) {
            err << "brisko: " << Local(listError) << '\n';
            return ExitUsage;
        }
        options->inputs << list->names;
        undecodable << list->undecodable;
        if (*options->filesFrom == u"-")
            terminal = nullptr; // standard input gave the list: it has no answers left
    }
    const bool toStandardOutput = options->output == QString::fromLatin1(StandardOutputPath);
    if (options->outputFolder && undecodable.contains(*options->outputFolder)) {
        err << Local(console::UndecodableNameMessage(*options->outputFolder)) << "\nNothing converted.\n";
        return ExitFailed;
    }
    QStringList inputs;
    QStringList unnamed; // inputs whose names Qt can't give back
    for (const QString& input : options->inputs)
        (undecodable.contains(input) ? unnamed : inputs) << input;
    const ConvertCollection collection = CollectInputs(inputs);
    if (options->output && collection.entries.size() > 1) {
        err << "brisko: --output names the WAV file of a single input; give --output-folder for several.\n";
        return ExitUsage;
    }

    ConsoleView face(err, terminal, options->overwrite, live);
    face.quiet = options->quiet;
    ErrorLines errors;
    // No setting is changed; standard output is written whatever is there.
    bool overwritePrompt = options->overwrite != OverwriteRule::Overwrite && !toStandardOutput;
    BatchConversion conversion(CommandLineRequest(*options, collection, unnamed, toStandardOutput), XaudioJobs(err),
                               face, errors, overwritePrompt);
    // Ctrl+C, a terminate or a hang-up signal ends the command alike: a question on the terminal is
    // answered No, no further file is started, and the wave files under way are closed with valid
    // sizes and kept shorter; the exit status is 128 + the signal's number.
    console::StopSignals stop([&conversion] { conversion.Interrupt(); });
    QEventLoop loop;
    face.onOver = [&loop] { loop.quit(); };
    if (stop.Stopped())
        conversion.Interrupt();
    const bool planned = conversion.Plan();
    std::optional<JsonResults> json;
    if (options->json && (planned || conversion.Result().plan == PlanOutcome::Empty)) {
        json.emplace(out, errors, conversion.LeftOutInputs());
        face.onSettled = [&json](const TFileParam& entry, int, double seconds) { json->Settled(entry, seconds); };
    }
    conversion.Start();
    if (!conversion.IsOver())
        loop.exec();

    ConversionResult result = conversion.Result();
    if (stop.Stopped() && result.plan != PlanOutcome::Ready)
        result.interrupted = true; // a question on the terminal cut short by the signal
    const int status = ReportResult(err, result, errors.lines, options->quiet, stop.ExitStatus());
    if (json)
        json->Summary(TallyRun(result), result.interrupted);
    return status;
}

int RunConvertCommandOnConsole(int& argc, char** argv, const QStringList& arguments)
{
    QCoreApplication app(argc, argv);
    std::istream* terminal = isatty(0) ? &std::cin : nullptr;
    return RunConvertCommand(arguments, std::cout, std::cerr, terminal, isatty(2),
                             console::UndecodableArguments(argc, argv));
}
