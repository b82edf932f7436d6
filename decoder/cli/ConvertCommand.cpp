#include "cli/ConvertCommand.h"

#include "cli/ConsoleConversion.h"
#include "conversion/ConversionPlan.h"
#include "cli/ConvertArguments.h"
#include "app/EventWait.h"
#include "filelist/FileEntryReader.h"
#include "filelist/FileNameRules.h"
#include "cli/Interrupt.h"
#include "reader/Kelpie.h"
#include "filelist/PlayList.h"
#include "conversion/XaudioConversionPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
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
constexpr int ExitInterrupted = 130;
constexpr int OutputCloseWaitMs = 5000;

std::string Local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString Absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

struct Collection {
    std::vector<std::unique_ptr<TFileParam>> entries;
    QStringList failures; // inputs reported and left out
};

// The files named, playlists expanded, each read once; what isn't MPEG audio is left out.
Collection Collect(const QStringList& inputs)
{
    Collection collection;
    QStringList paths;
    for (const QString& input : inputs) {
        const QString path = Absolute(input);
        if (!IsPlayListFile(path)) {
            paths << path;
            continue;
        }
        try {
            LoadPlayList(path, paths);
        } catch (const PlayListOpenError& error) {
            collection.failures << QString::fromUtf8(error.what());
        }
    }
    TMPEGAudio reader;
    for (const QString& path : paths) {
        const bool listed = std::any_of(collection.entries.begin(), collection.entries.end(),
                                        [&](const auto& entry) { return SamePath(entry->FullPath, path); });
        if (listed)
            continue;
        try {
            TFileParam entry = ReadFileEntry(reader, path);
            if (entry.Status == 3)
                collection.failures << (QFileInfo::exists(path) ? "Not MPEG audio, left out: "
                                                                : "No such file, left out: ") + path;
            else
                collection.entries.push_back(std::make_unique<TFileParam>(std::move(entry)));
        } catch (const std::exception&) {
            collection.failures << ReadErrorLine(path);
        }
    }
    return collection;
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

int RunConvertCommand(const QStringList& arguments, std::ostream& err, std::istream* terminal, bool live)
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

    Collection collection = Collect(options->inputs);
    std::vector<ListRow> rows;
    for (const auto& entry : collection.entries)
        rows.push_back({entry.get(), false});
    std::vector<TFileParam*> runList = CollectRunList(rows);

    const QString folder = options->outputFolder ? WithTrailingSeparator(Absolute(*options->outputFolder)) : QString();
    if (options->outputFolder && !runList.empty()) {
        const FolderCheck check = PrepareOutputFolder(
            folder, [&](const QString& question) { return ConfirmOnTerminal(err, terminal, question); },
            [&](const QString& failure) { err << Local(failure) << '\n'; });
        if (check != FolderCheck::Ready) {
            err << "Nothing converted.\n";
            return ExitFailed;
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

    QEventLoop loop;
    bool over = false;
    view.onRunOver = [&] {
        over = true;
        loop.quit();
    };
    QTimer interruptWatch;
    QObject::connect(&interruptWatch, &QTimer::timeout, &loop, [&] {
        if (Interrupted())
            loop.quit();
    });
    interruptWatch.start(50);
    run.StartRun();
    if (!over && !Interrupted())
        loop.exec();

    const bool interrupted = Interrupted();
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
        return ExitInterrupted;
    return tally.failed > 0 ? ExitFailed : 0;
}

int RunConvertCommandOnConsole(int& argc, char** argv, const QStringList& arguments)
{
    QCoreApplication app(argc, argv);
    CatchInterrupts();
    std::istream* terminal = isatty(0) ? &std::cin : nullptr;
    return RunConvertCommand(arguments, std::cerr, terminal, isatty(2));
}
