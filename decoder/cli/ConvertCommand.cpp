#include "cli/ConvertCommand.h"

#include "cli/ConsoleConversion.h"
#include "cli/ConvertCollection.h"
#include "conversion/ConversionPlan.h"
#include "cli/ConvertArguments.h"
#include "app/EventWait.h"
#include "conversion/XaudioConversionPlayer.h"
#include "console/ArgumentNames.h"
#include "console/StopSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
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
    return ReadAnswer(*terminal, answer) && (answer.compare(u"y", Qt::CaseInsensitive) == 0 ||
                                             answer.compare(u"yes", Qt::CaseInsensitive) == 0);
}

} // namespace

int RunConvertCommand(const QStringList& arguments, std::ostream& err, std::istream* terminal, bool live,
                      const QStringList& undecodable)
{
    QString usageError;
    const std::optional<ConvertOptions> options = ParseConvertArguments(arguments, usageError);
    if (!options) {
        err << "brisko: " << Local(usageError) << '\n' << Local(ConvertUsage());
        return ExitUsage;
    }
    if (options->help) {
        err << Local(ConvertUsage());
        return 0;
    }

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
        collection.failures << console::UndecodableNameMessage(input);
    std::vector<ListRow> rows;
    for (const auto& entry : collection.entries)
        rows.push_back({entry.get(), false});
    std::vector<TFileParam*> runList = CollectRunList(rows);

    const QString folder = options->outputFolder ? WithTrailingSeparator(AbsolutePath(*options->outputFolder)) : QString();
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

    TXaudioPlayer player;
    player.setPriority(2);
    try {
        player.Init();
    } catch (const XaudioError& error) {
        err << "brisko: " << Local(QString::fromUtf8(error.what())) << '\n'; // every file then fails as a decoder error
    }
    XaudioConversionPlayer library(player);
    ConsoleView view(err, terminal, options->overwrite, live);
    ErrorLines errors;
    bool overwritePrompt = options->overwrite != OverwriteRule::Overwrite;
    ConversionRun run(library, view, errors, overwritePrompt);
    library.NotifyTo(&run);
    run.SetRunList(std::move(runList));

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
    view.LeaveFile();
    run.Close();
    // The last wave file gets its final sizes when the library closes it.
    ProcessEventsUntil([&] { return !run.IsOutputClosing(); }, OutputCloseWaitMs);

    for (const QString& line : collection.failures + errors.lines)
        err << Local(line) << '\n';
    const RunTally tally = TallyRun(run, int(collection.failures.size()));
    err << Local(SummaryLine(tally, interrupted)) << '\n';
    err.flush();
    if (interrupted)
        return stop.ExitStatus();
    return tally.failed > 0 ? ExitFailed : 0;
}

int RunConvertCommandOnConsole(int& argc, char** argv, const QStringList& arguments)
{
    QCoreApplication app(argc, argv);
    std::istream* terminal = isatty(0) ? &std::cin : nullptr;
    return RunConvertCommand(arguments, std::cerr, terminal, isatty(2), console::UndecodableArguments(argc, argv));
}
