#include "cli/ConvertCommand.h"

#include "cli/ConsoleConversion.h"
#include "conversion/ConversionPlan.h"
#include "cli/ConvertArguments.h"
#include "app/EventWait.h"
#include "filelist/FileEntryReader.h"
#include "filelist/FileNameRules.h"
#include "cli/FolderTree.h"
#include "cli/Interrupt.h"
#include "reader/Kelpie.h"
#include "filelist/PlayList.h"
#include "conversion/XaudioConversionPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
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
    // Beside each entry: its folder relative to the folder named that it was found in, with a
    // trailing separator; null for a file named directly or through a playlist.
    QStringList subfolders;
    QStringList failures; // inputs reported and left out
};

// The files named, playlists expanded, folders searched, each file read once; what isn't MPEG
// audio is left out.
Collection Collect(const QStringList& inputs)
{
    Collection collection;
    QStringList paths;
    QHash<QString, QString> subfolderOf; // of the files found in folders
    for (const QString& input : inputs) {
        const QString path = Absolute(input);
        if (QFileInfo(path).isDir()) {
            FolderScan scan = ScanFolderTree(path);
            for (const FoundFile& file : scan.files) {
                if (!subfolderOf.contains(file.path))
                    subfolderOf.insert(file.path, file.subfolder.isNull() ? QStringLiteral("") : file.subfolder);
                paths << file.path;
            }
            collection.failures << scan.failures;
            continue;
        }
        if (!IsPlayListFile(path)) {
            if (!subfolderOf.contains(path))
                subfolderOf.insert(path, QString());
            paths << path;
            continue;
        }
        try {
            LoadPlayList(path, paths);
        } catch (const PlayListOpenError& error) {
            collection.failures << QString::fromLocal8Bit(error.what());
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
            else {
                collection.entries.push_back(std::make_unique<TFileParam>(std::move(entry)));
                collection.subfolders << subfolderOf.value(path);
            }
        } catch (const std::exception&) {
            collection.failures << ReadErrorLine(path);
        }
    }
    return collection;
}

// A file found under a named folder goes to the same place under the output folder; the folders it
// needs are made now. An entry whose folder can't be made is left out of the run and reported.
void MirrorFolderTrees(Collection& collection, std::vector<TFileParam*>& runList, const QString& outputFolder)
{
    std::erase_if(runList, [&](TFileParam* entry) {
        const qsizetype row = entry->Index;
        const QString& subfolder = collection.subfolders[row];
        if (subfolder.isNull())
            return false;
        const QString target = outputFolder + subfolder;
        entry->WaveFile = target + ChangeFileExt(entry->FileName, QStringLiteral(".WAV"));
        if (QDir().mkpath(target))
            return false;
        collection.failures << "Can't create the folder '" + target + "', left out: " + entry->FullPath;
        return true;
    });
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

// One player of the library a job, each with its own decoding thread.
struct Players {
    std::vector<std::unique_ptr<TXaudioPlayer>> components;
    std::vector<std::unique_ptr<XaudioConversionPlayer>> players;

    Players(int count, std::ostream& err)
    {
        for (int i = 0; i < count; ++i) {
            auto component = std::make_unique<TXaudioPlayer>();
            component->setPriority(2);
            try {
                component->Init();
            } catch (const XaudioError& error) {
                if (i == 0) // every file then fails as a decoder error; told once
                    err << "brisko: " << error.what() << '\n';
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
    if (options->outputFolder)
        MirrorFolderTrees(collection, runList, folder);

    const int jobs = std::clamp(options->jobs > 0 ? options->jobs : QThread::idealThreadCount(), 1,
                                std::max(1, int(runList.size())));
    Players players(jobs, err);
    ConsoleView view(err, terminal, options->overwrite, live);
    view.SetEntries(runList);
    ErrorLines errors;
    bool overwritePrompt = options->overwrite != OverwriteRule::Overwrite;
    RunOptions runOptions;
    runOptions.tags = options->tags;
    runOptions.verifyOutputs = true;
    ConversionRun run(players.list(), view, errors, overwritePrompt, runOptions);
    for (int slot = 0; slot < jobs; ++slot)
        ConnectRun(*players.components[size_t(slot)], run, slot);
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
    run.Close();
    // The last wave files get their final sizes when the library closes them.
    ProcessEventsUntil([&] { return !run.outputClosing(); }, OutputCloseWaitMs);
    run.SettleRemaining();
    view.EndProgress();

    for (const QString& line : collection.failures + errors.lines)
        err << Local(line) << '\n';
    const RunTally tally = TallyRun(run, int(collection.failures.size()));
    if (tally.done > 0)
        err << Local(WrittenLine(tally)) << '\n';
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
