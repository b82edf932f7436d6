#include "cli/ConvertArguments.h"

#include <QCommandLineParser>

QString ConvertUsage()
{
    return QStringLiteral(
        "Usage: brisko --convert [--output-folder DIR] [--overwrite | --no-overwrite] [--jobs N] [--no-tags]\n"
        "                        FILE|PLAYLIST|FOLDER...\n"
        "Converts MPEG audio files (MP3, MP2, MP1; M3U and PLS playlists are expanded, folders are\n"
        "searched with their subfolders) to WAV files, beside their sources or in DIR, where a file\n"
        "found in a folder keeps its place below that folder. An existing WAV file is asked about on a\n"
        "terminal, kept without one or with --no-overwrite, and replaced with --overwrite.\n"
        "--jobs N decodes N files at once (default: one per core). The WAV files carry the sources'\n"
        "tags unless --no-tags is given.\n"
        "Ctrl+C, a terminate or a hang-up signal stops every file under way and keeps what was\n"
        "written, each file cut short as a valid, shorter WAV file.\n"
        "Exit status: 0 when nothing failed, 1 when a file failed, 2 for bad usage, 128 + the signal's\n"
        "number when stopped by one (130 after Ctrl+C).\n");
}

bool IsConvertCommand(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == u"--convert";
}

std::optional<ConvertOptions> ParseConvertArguments(const QStringList& arguments, QString& error)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption convert(QStringLiteral("convert"));
    const QCommandLineOption outputFolder(QStringLiteral("output-folder"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"));
    const QCommandLineOption noOverwrite(QStringLiteral("no-overwrite"));
    const QCommandLineOption jobs(QStringLiteral("jobs"), QString(), QStringLiteral("N"));
    const QCommandLineOption noTags(QStringLiteral("no-tags"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({convert, outputFolder, overwrite, noOverwrite, jobs, noTags, help});

    if (!parser.parse(QStringList{QStringLiteral("brisko")} + arguments)) {
        error = parser.errorText();
        return std::nullopt;
    }
    ConvertOptions options;
    if (parser.isSet(help)) {
        options.help = true;
        return options;
    }
    if (parser.isSet(overwrite) && parser.isSet(noOverwrite)) {
        error = QStringLiteral("--overwrite and --no-overwrite exclude each other.");
        return std::nullopt;
    }
    if (parser.values(outputFolder).size() > 1) {
        error = QStringLiteral("--output-folder is given more than once.");
        return std::nullopt;
    }
    if (parser.isSet(outputFolder)) {
        options.outputFolder = parser.value(outputFolder);
        if (options.outputFolder->isEmpty()) {
            error = QStringLiteral("--output-folder needs a folder.");
            return std::nullopt;
        }
    }
    if (parser.isSet(jobs)) {
        bool number = false;
        options.jobs = parser.value(jobs).toInt(&number);
        if (!number || options.jobs < 1 || parser.values(jobs).size() > 1) {
            error = QStringLiteral("--jobs needs one number of files, 1 or more.");
            return std::nullopt;
        }
    }
    options.tags = !parser.isSet(noTags);
    if (parser.isSet(overwrite))
        options.overwrite = OverwriteRule::Overwrite;
    else if (parser.isSet(noOverwrite))
        options.overwrite = OverwriteRule::Keep;
    options.inputs = parser.positionalArguments();
    if (options.inputs.isEmpty()) {
        error = QStringLiteral("No file to convert.");
        return std::nullopt;
    }
    return options;
}
