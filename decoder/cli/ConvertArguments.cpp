#include "cli/ConvertArguments.h"

#include "console/OptionParser.h"

QString ConvertUsage()
{
    return QStringLiteral(
        "Usage: brisko --convert [OPTION...] [--] FILE|PLAYLIST|FOLDER...\n"
        "       brisko --convert [OPTION...] --files-from LIST [FILE|PLAYLIST|FOLDER...]\n"
        "Converts MPEG audio files (MP3, MP2, MP1; M3U and PLS playlists are expanded, folders are\n"
        "searched with their subfolders) to WAV files, beside their sources or in DIR, where a file\n"
        "found in a folder keeps its place below that folder. Options may stand anywhere; \"--\" makes\n"
        "the rest file names.\n"
        "  --output-folder DIR   the WAV files go to DIR (made when missing)\n"
        "  --output FILE|-       the WAV file of a single input; \"-\" writes it to standard output\n"
        "                        (on a pipe its sizes are 0xFFFFFFFF, as they can't be known before)\n"
        "  --overwrite           replace existing WAV files\n"
        "  --no-overwrite        keep existing WAV files (the default without a terminal; on one,\n"
        "                        each is asked about)\n"
        "  --jobs N              decode N files at once (default: one per core)\n"
        "  --no-tags             leave the sources' tags out of the WAV files\n"
        "  --files-from LIST     convert the files named in LIST too, one a line (\"-\": standard input)\n"
        "  -0, --null            the names in LIST end with a NUL character (find -print0)\n"
        "  --json                a JSON object a line on standard output as each file ends (input,\n"
        "                        output, status, reason, seconds, format), then a summary object\n"
        "  -q, --quiet           no messages on standard error but the failures\n"
        "  -h, --help            this text\n"
        "Messages and progress go to standard error, never to standard output.\n"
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
    console::OptionParser parser;
    for (const char* value : {"output-folder", "output", "jobs", "files-from"})
        parser.addValue(QString::fromLatin1(value));
    for (const char* flag : {"overwrite", "no-overwrite", "no-tags", "json"})
        parser.addFlag(QString::fromLatin1(flag));
    parser.addFlag(QStringLiteral("null"), '0');
    parser.addFlag(QStringLiteral("quiet"), 'q');
    parser.addFlag(QStringLiteral("help"), 'h');

    const auto fail = [&error](const QString& text) {
        error = text;
        return std::nullopt;
    };
    if (!parser.parse(arguments.mid(1)))
        return fail(parser.error());
    ConvertOptions options;
    if (parser.isSet(QStringLiteral("help"))) {
        options.help = true;
        return options;
    }
    for (const char* once : {"output-folder", "output", "jobs", "files-from"})
        if (parser.count(QString::fromLatin1(once)) > 1)
            return fail(QStringLiteral("--%1 is given more than once.").arg(QString::fromLatin1(once)));
    if (parser.isSet(QStringLiteral("overwrite")) && parser.isSet(QStringLiteral("no-overwrite")))
        return fail(QStringLiteral("--overwrite and --no-overwrite exclude each other."));
    if (parser.isSet(QStringLiteral("output-folder"))) {
        options.outputFolder = parser.value(QStringLiteral("output-folder"));
        if (options.outputFolder->isEmpty())
            return fail(QStringLiteral("--output-folder needs a folder."));
    }
    if (parser.isSet(QStringLiteral("jobs"))) {
        bool number = false;
        options.jobs = parser.value(QStringLiteral("jobs")).toInt(&number);
        if (!number || options.jobs < 1)
            return fail(QStringLiteral("--jobs needs one number of files, 1 or more."));
    }
    if (parser.isSet(QStringLiteral("files-from"))) {
        options.filesFrom = parser.value(QStringLiteral("files-from"));
        if (options.filesFrom->isEmpty())
            return fail(QStringLiteral("--files-from needs a file."));
    }
    options.nulSeparated = parser.isSet(QStringLiteral("null"));
    if (options.nulSeparated && !options.filesFrom)
        return fail(QStringLiteral("--null belongs to --files-from."));
    options.tags = !parser.isSet(QStringLiteral("no-tags"));
    options.json = parser.isSet(QStringLiteral("json"));
    options.quiet = parser.isSet(QStringLiteral("quiet"));
    if (parser.isSet(QStringLiteral("overwrite")))
        options.overwrite = OverwriteRule::Overwrite;
    else if (parser.isSet(QStringLiteral("no-overwrite")))
        options.overwrite = OverwriteRule::Keep;
    options.inputs = parser.names();
    if (options.inputs.contains(QStringLiteral("-")))
        return fail(
            QStringLiteral("Standard input can't be converted: name the MPEG audio file (./- for a file named -)."));
    if (options.inputs.isEmpty() && !options.filesFrom)
        return fail(QStringLiteral("No file to convert."));
    if (parser.isSet(QStringLiteral("output"))) {
        const QString output = parser.value(QStringLiteral("output"));
        if (output.isEmpty())
            return fail(QStringLiteral("--output needs a file name, or - for standard output."));
        if (options.outputFolder)
            return fail(QStringLiteral("Give --output or --output-folder, not both."));
        if (options.inputs.size() != 1 || options.filesFrom)
            return fail(
                QStringLiteral("--output names the WAV file of a single input; give --output-folder for several."));
        options.output = output == u"-" ? QString::fromLatin1(StandardOutputPath) : output;
        if (output == u"-" && options.json)
            return fail(QStringLiteral("--json and --output - both want standard output."));
    }
    return options;
}
