#include "cli/ConvertCommand.h"

#include "cli/ConsoleConversion.h"
#include "cli/ConvertArguments.h"
#include "cli/ConvertCollection.h"
#include "cli/JsonResults.h"
#include "console/ArgumentNames.h"
#include "console/NameList.h"
#include "console/StopSignals.h"
#include "conversion/ConversionPlan.h"
#include "conversion/XaudioConversionPlayer.h"
#include "loops/EventWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <iostream>
#include <memory>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int OutputCloseWaitMs = 5000;

std::string Local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

bool ConfirmOnTerminal(std::ostream& err, std::istream* terminal, const QString& question)
{
    if (!terminal)
        return true; // nobody to ask: the folder is created
    err << Local(question) << " [y/N] ";
    err.flush();
    QString answer;
    return ReadAnswer(*terminal, answer)
        && (answer.compare(u"y", Qt::CaseInsensitive) == 0 || answer.compare(u"yes", Qt::CaseInsensitive) == 0);
}

// One player of the library a job, each with its own decoding thread.
struct Players {
    std::vector<std::unique_ptr<TXaudioPlayer>> components;
    std::vector<std::unique_ptr<XaudioConversionPlayer>> players;

    Players(int count, std::ostream& err)
    {
        for (int i = 0; i < count; ++i) {
            // At the normal priority, as any other command a user starts: the window's below-normal
            // players would yield to whatever else the machine runs.
            auto component = std::make_unique<TXaudioPlayer>();
            try {
                component->Init();
            } catch (const XaudioError& error) {
                if (i == 0) // every file then fails as a decoder error; told once
                    err << "brisko: " << Local(QString::fromUtf8(error.what())) << '\n';
            }
            players.push_back(std::make_unique<XaudioConversionPlayer>(*component));
            components.push_back(std::move(component));
        }
    }
    std::vector<ConversionPlayer*> list() const
    {
        std::vector<ConversionPlayer*> all;
        for (const auto& player : players)
            all.push_back(player.get());
        return all;
    }
};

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

    // Ctrl+C, a terminate or a hang-up signal ends the command alike: a question on the terminal is
    // answered No, no further file is started, and the current wave file is closed with valid sizes
    // and kept shorter; the exit status is 128 + the signal's number.
    QEventLoop loop;
    console::StopSignals stop([&] { loop.quit(); });

    if (options->outputFolder && undecodable.contains(*options->outputFolder)) {
        err << Local(console::UndecodableNameMessage(*options->outputFolder)) << "\nNothing converted.\n";
        return ExitFailed;
    }
    QStringList inputs;
    QStringList unnamed; // inputs whose names Qt can't give back
    for (const QString& input : options->inputs)
        (undecodable.contains(input) ? unnamed : inputs) << input;
    ConvertCollection collection = CollectInputs(inputs);
    for (const QString& input : unnamed)
        collection.failures.push_back(
            {input, console::UndecodableNameMessage(input), int32_t(collection.entries.size())});
    std::vector<ListRow> rows;
    for (const auto& entry : collection.entries)
        rows.push_back({entry.get(), false});
    std::vector<TFileParam*> runList = CollectRunList(rows);

    const QString folder = options->outputFolder ? WithTrailingSeparator(AbsolutePath(*options->outputFolder))
                                                 : QString();
    if (options->outputFolder && !runList.empty()) {
        const FolderCheck check = PrepareOutputFolder(
            folder, [&](const QString& question) { return ConfirmOnTerminal(err, terminal, question); },
            [&](const QString& failure) { err << Local(failure) << '\n'; });
        if (check != FolderCheck::Ready) {
            err << "Nothing converted.\n";
            return stop.Stopped() ? stop.ExitStatus() : ExitFailed;
        }
    }
    AssignWaveFiles(runList, options->outputFolder.has_value(), folder);
    if (options->outputFolder)
        MirrorFolderTrees(collection, runList, folder);
    if (options->output) {
        if (runList.size() > 1) {
            err << "brisko: --output names the WAV file of a single input; give --output-folder for several.\n";
            return ExitUsage;
        }
        for (TFileParam* entry : runList)
            entry->WaveFile = toStandardOutput ? *options->output : AbsolutePath(*options->output);
    }

    std::optional<JsonResults> json;
    ErrorLines errors;
    if (options->json)
        json.emplace(out, errors, collection.failures);

    const int jobs = std::clamp(options->jobs > 0 ? options->jobs : QThread::idealThreadCount(), 1,
                                std::max(1, int(runList.size())));
    Players players(jobs, err);
    ConsoleView view(err, terminal, options->overwrite, live);
    view.quiet = options->quiet;
    view.SetEntries(runList);
    // Standard output is written whatever is there, and can't be read back to be checked.
    bool overwritePrompt = options->overwrite != OverwriteRule::Overwrite && !toStandardOutput;
    RunOptions runOptions;
    runOptions.tags = options->tags;
    runOptions.verifyOutputs = !toStandardOutput;
    runOptions.playAtOnce = true;
    ConversionRun run(players.list(), view, errors, overwritePrompt, runOptions);
    for (int slot = 0; slot < jobs; ++slot)
        players.players[size_t(slot)]->NotifyTo(&run, slot);
    run.SetRunList(std::move(runList));
    if (json)
        view.onSettled = [&](const TFileParam& entry, int index) { json->Settled(entry, run.GetEntrySeconds(index)); };

    bool over = false;
    view.onRunOver = [&] {
        over = true;
        loop.quit();
    };
    if (!stop.Stopped())
        run.StartRun();
    if (!over && !stop.Stopped())
        loop.exec();

    const bool interrupted = stop.Stopped() && !over; // a signal after the last file changes nothing
    if (interrupted)
        run.CloseQuery(); // like Abort answered with No: what was written stays
    else
        run.Finish();
    run.Close();
    // The last wave files get their final sizes when the library closes them.
    ProcessEventsUntil([&] { return !run.IsOutputClosing(); }, OutputCloseWaitMs);
    run.SettleRemaining();
    view.EndProgress();

    for (const LeftOut& failure : collection.failures)
        err << Local(failure.line) << '\n';
    for (const QString& line : errors.lines)
        err << Local(line) << '\n';
    const RunTally tally = TallyRun(run, int(collection.failures.size()));
    if (!options->quiet) {
        if (tally.seconds > 0) // known for the files checked, not for standard output
            err << Local(WrittenLine(tally)) << '\n';
        err << Local(SummaryLine(tally, interrupted)) << '\n';
    }
    err.flush();
    if (json)
        json->Summary(tally, interrupted);
    if (interrupted)
        return stop.ExitStatus();
    return tally.failed > 0 ? ExitFailed : 0;
}

int RunConvertCommandOnConsole(int& argc, char** argv, const QStringList& arguments)
{
    QCoreApplication app(argc, argv);
    std::istream* terminal = isatty(0) ? &std::cin : nullptr;
    return RunConvertCommand(arguments, std::cout, std::cerr, terminal, isatty(2),
                             console::UndecodableArguments(argc, argv));
}
