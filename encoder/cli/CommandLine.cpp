#include "cli/CommandLine.h"

#include "cli/ConsoleReporter.h"
#include "cli/EncodingBatch.h"
#include "cli/JsonResults.h"
#include "console/ArgumentNames.h"
#include "console/NameList.h"
#include "console/OptionParser.h"
#include "console/StopSignals.h"
#include "engine/Layer3Encoder.h"
#include "engine/StringTable.h"
#include "settings/EncoderSettings.h"

#include <QDir>
#include <QThread>

#include <cstdio>
#include <optional>
#include <variant>

#include <unistd.h>

namespace {

QString usage(const QString& program)
{
    return QStringLiteral(
               "Usage: %1 [FILE]\n"
               "       %1 --formats [--] FILE|-\n"
               "       %1 --encode [OPTION...] [--] FILE|-...\n"
               "       %1 --encode [OPTION...] --files-from LIST [FILE...]\n"
               "       %1 --help\n"
               "\n"
               "  FILE              without an option: the main dialog, with FILE selected when given\n"
               "  --formats FILE    list the Layer-3 formats offered for the wave file FILE, one a line:\n"
               "                    index, bytes per second and description, with the presets marked\n"
               "  --encode FILE...  encode the wave files, several at once; \"-\" reads a wave file from\n"
               "                    standard input (its sizes may be 0xFFFFFFFF or wrong: it is read to\n"
               "                    its end), needs --output and gives a raw stream\n"
               "Options of --encode, anywhere after it (\"--\" makes the rest file names):\n"
               "  --output OUT|-    the file to write for a single input, replaced when it exists (default:\n"
               "                    named as the main dialog names it, in the \"Conversion Dir\" setting's\n"
               "                    folder when one is set); \"-\" writes the raw stream to standard output\n"
               "  --overwrite       replace the files of the default names when they exist (without it, an\n"
               "                    existing file of such a name is kept and its input is not encoded)\n"
               "  --output-folder DIR  the outputs go to DIR (made when missing), named as in the\n"
               "                    conversion folder\n"
               "  --jobs N          inputs encoded at once (default: one per core)\n"
               "  --preset NAME     lowest, modem (the default) or isdn\n"
               "  --format N        the format of index N in the --formats list\n"
               "  --raw, --wav      a raw Layer-3 stream or a RIFF wave file with Layer-3 data\n"
               "                    (default: the \"Write WAVs\" setting; standard output takes --raw only)\n"
               "  --no-tags         leave out the tags of the input's INFO list (carried over by default:\n"
               "                    an ID3v2 tag before a raw stream, an INFO list after RIFF data)\n"
               "  --files-from LIST encode the files named in LIST too, one a line (\"-\": standard input)\n"
               "  -0, --null        the names in LIST end with a NUL character (find -print0)\n"
               "  --json            a JSON object a line on standard output as each input ends (input,\n"
               "                    output, status, reason, seconds, format), then a summary object\n"
               "  -q, --quiet       no messages on standard error but the failures\n"
               "  -h, --help        this text\n"
               "\n"
               "Messages and progress go to standard error, never to standard output.\n"
               "Ctrl+C, a terminate or a hang-up signal cancels a run; the file written so far stays\n"
               "valid and ends on a whole frame.\n"
               "Exit status: 0 success, 1 failure, 2 bad usage, 128 + the signal's number when cancelled\n"
               "by one (130 after Ctrl+C).\n")
        .arg(program);
}

// What stands for standard input and output where a file name is read or written.
const QString StandardInputPath = QString::fromLatin1(StandardInputName);
const QString StandardOutputPath = QStringLiteral("/dev/stdout");

struct Request {
    bool help = false;
    QString listInput;
    QStringList encodeInputs;
    QString output;
    std::optional<QString> outputFolder;
    std::optional<QString> filesFrom;
    bool nulSeparated = false;
    int jobs = 0; // 0: one per core
    bool overwrite = false;
    bool json = false;
    bool quiet = false;
    Preset preset = Preset::Modem;
    std::optional<int> formatIndex;
    std::optional<bool> writeWave;
    bool noTags = false;
};

const QStringList EncodeValues = {QStringLiteral("output"), QStringLiteral("output-folder"),
                                  QStringLiteral("jobs"),   QStringLiteral("preset"),
                                  QStringLiteral("format"), QStringLiteral("files-from")};
const QStringList EncodeFlags = {QStringLiteral("overwrite"), QStringLiteral("raw"), QStringLiteral("wav"),
                                 QStringLiteral("json"), QStringLiteral("no-tags")};

using Failure = std::optional<QString>; // the reason the arguments are not a request

// The inputs of --encode: the names given, a list's names, or standard input alone.
Failure takeInputs(const console::OptionParser& parser, Request& request)
{
    request.nulSeparated = parser.isSet(QStringLiteral("null"));
    if (parser.isSet(QStringLiteral("files-from"))) {
        request.filesFrom = parser.value(QStringLiteral("files-from"));
        if (request.filesFrom->isEmpty())
            return QStringLiteral("--files-from needs a file.");
    }
    if (request.nulSeparated && !request.filesFrom)
        return QStringLiteral("--null belongs to --files-from.");
    request.encodeInputs = parser.names();
    if (request.encodeInputs.isEmpty() && !request.filesFrom)
        return QStringLiteral("--encode needs a wave file.");
    if (!request.encodeInputs.contains(QStringLiteral("-")))
        return std::nullopt;
    if (request.encodeInputs.size() > 1 || request.filesFrom)
        return QStringLiteral("Standard input is a single input: give it alone.");
    if (!parser.isSet(QStringLiteral("output")))
        return QStringLiteral("Standard input has no name to name the output by: give --output.");
    // The "fact" chunk of a RIFF file tells the input's length before the data.
    if (parser.isSet(QStringLiteral("wav")))
        return QStringLiteral("Standard input is encoded to a raw Layer-3 stream only, as its length is not known "
                              "before its end; give --raw.");
    request.encodeInputs = QStringList{StandardInputPath};
    request.writeWave = false;
    return std::nullopt;
}

// Where the outputs go: --output (standard output too) or --output-folder.
Failure takeOutput(const console::OptionParser& parser, Request& request)
{
    const bool outputGiven = parser.isSet(QStringLiteral("output"));
    request.output = parser.value(QStringLiteral("output"));
    if (outputGiven && request.output.isEmpty())
        return QStringLiteral("--output needs a file name.");
    if (outputGiven && (request.encodeInputs.size() > 1 || request.filesFrom))
        return QStringLiteral("--output names the output of a single input; give --output-folder for several.");
    if (outputGiven && parser.isSet(QStringLiteral("output-folder")))
        return QStringLiteral("Give --output or --output-folder, not both.");
    if (parser.isSet(QStringLiteral("output-folder"))) {
        request.outputFolder = parser.value(QStringLiteral("output-folder"));
        if (request.outputFolder->isEmpty())
            return QStringLiteral("--output-folder needs a folder.");
    }
    if (request.output != u"-")
        return std::nullopt;
    // A RIFF file's sizes are written at its start once they are known: a pipe can't go back.
    if (parser.isSet(QStringLiteral("wav")))
        return QStringLiteral("A RIFF wave file can't be written to standard output, as its sizes need seeking; give "
                              "--raw for the Layer-3 stream.");
    if (request.json)
        return QStringLiteral("--json and --output - both want standard output.");
    request.output = StandardOutputPath;
    request.writeWave = false;
    return std::nullopt;
}

// How the inputs are encoded: the jobs, the format and the output's form.
Failure takeEncoding(const console::OptionParser& parser, Request& request)
{
    if (parser.isSet(QStringLiteral("jobs"))) {
        bool number = false;
        request.jobs = parser.value(QStringLiteral("jobs")).toInt(&number);
        if (!number || request.jobs < 1)
            return QStringLiteral("--jobs needs a number of inputs, 1 or more.");
    }
    if (parser.isSet(QStringLiteral("preset")) && parser.isSet(QStringLiteral("format")))
        return QStringLiteral("Give --preset or --format, not both.");
    const bool raw = parser.isSet(QStringLiteral("raw"));
    const bool wav = parser.isSet(QStringLiteral("wav"));
    if (raw && wav)
        return QStringLiteral("Give --raw or --wav, not both.");
    if ((raw || wav) && !request.writeWave)
        request.writeWave = wav;
    if (parser.isSet(QStringLiteral("preset"))) {
        const QString name = parser.value(QStringLiteral("preset"));
        if (name == u"lowest")
            request.preset = Preset::Lowest;
        else if (name == u"modem")
            request.preset = Preset::Modem;
        else if (name == u"isdn")
            request.preset = Preset::Isdn;
        else
            return QStringLiteral("Unknown preset '%1'.").arg(name);
    }
    if (parser.isSet(QStringLiteral("format"))) {
        bool number = false;
        const int index = parser.value(QStringLiteral("format")).toInt(&number);
        if (!number || index < 0)
            return QStringLiteral("--format needs an index from the --formats list.");
        request.formatIndex = index;
    }
    return std::nullopt;
}

// The request, or the reason the arguments are not one. `arguments` start with the program's name.
std::variant<Request, QString> parse(const QStringList& arguments)
{
    Request request;
    const QString form = arguments.value(1);
    if (form == u"--help" || form == u"-h") {
        request.help = true;
        return request;
    }
    if (form != u"--formats" && form != u"--encode")
        return QStringLiteral("Unknown option '%1'; give --formats or --encode first.").arg(form);

    console::OptionParser parser;
    // --formats knows the options of --encode only to say that they are out of place.
    for (const QString& name : EncodeValues)
        parser.addValue(name);
    for (const QString& name : EncodeFlags)
        parser.addFlag(name);
    parser.addFlag(QStringLiteral("null"), '0');
    parser.addFlag(QStringLiteral("quiet"), 'q');
    parser.addFlag(QStringLiteral("help"), 'h');
    if (!parser.parse(arguments.mid(2)))
        return parser.error();
    if (parser.isSet(QStringLiteral("help"))) {
        request.help = true;
        return request;
    }
    if (form == u"--formats") {
        for (const QString& name : EncodeValues + EncodeFlags + QStringList{QStringLiteral("null")})
            if (parser.isSet(name))
                return QStringLiteral("--%1 belongs to --encode.").arg(name);
        if (parser.names().size() != 1)
            return QStringLiteral("--formats takes one wave file.");
        request.listInput = parser.names().first() == u"-" ? StandardInputPath : parser.names().first();
        return request;
    }
    for (const QString& name : EncodeValues)
        if (parser.count(name) > 1)
            return QStringLiteral("--%1 is given more than once.").arg(name);
    request.quiet = parser.isSet(QStringLiteral("quiet"));
    request.json = parser.isSet(QStringLiteral("json"));
    request.overwrite = parser.isSet(QStringLiteral("overwrite"));
    request.noTags = parser.isSet(QStringLiteral("no-tags"));
    for (const auto take : {takeInputs, takeOutput, takeEncoding})
        if (const Failure failure = take(parser, request))
            return *failure;
    return request;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text), stream);
    // Flushed at once, so that output to a pipe appears line by line and keeps its order relative
    // to the other stream.
    std::fflush(stream);
}

int listFormats(const Request& request, ConsoleReporter& console)
{
    CLayer3Encoder engine;
    engine.SetMessageSink(&console);
    if (!engine.OpenInput(request.listInput))
        return ExitFailure;
    if (engine.FormatCount() == 0) {
        console.Say(StringTableText(IdsNoFormats));
        return ExitFailure;
    }
    for (int i = 0; i < engine.FormatCount(); ++i) {
        QString line = QStringLiteral("%1  %2  %3")
                           .arg(i, 3)
                           .arg(engine.Formats()[std::size_t(i)].ByteRate(), 6)
                           .arg(engine.FormatName(i));
        if (i == engine.LowestRateFormat())
            line += QStringLiteral("  [lowest]");
        if (i == engine.ModemFormat())
            line += QStringLiteral("  [modem]");
        if (engine.IsdnPresetOffered() && i == engine.IsdnFormat())
            line += QStringLiteral("  [isdn]");
        print(stdout, line + u'\n');
    }
    return ExitSuccess;
}

int encode(const Request& request, const QStringList& listed, const QStringList& unnamed, ConsoleReporter& console)
{
    // Every stop signal cancels alike: each worker ends after its block and closes its output with
    // valid sizes, and no further input starts. One that comes before the runs start means none.
    EncodingBatch* running = nullptr;
    console::StopSignals stop([&running] {
        if (running)
            running->Cancel();
    });
    const EncoderSettings settings = EncoderSettings::Load(ProgramName());
    EncodeRequest batchRequest;
    batchRequest.inputs = request.encodeInputs + listed;
    batchRequest.undecodable = unnamed;
    batchRequest.output = request.output;
    batchRequest.outputFolder = request.outputFolder;
    batchRequest.conversionDir = settings.conversionDir;
    batchRequest.writeWave = request.writeWave.value_or(settings.writeWaves != 0);
    batchRequest.writeTags = !request.noTags;
    batchRequest.preset = request.preset;
    batchRequest.formatIndex = request.formatIndex;
    batchRequest.overwrite = request.overwrite;
    batchRequest.jobs = request.jobs > 0 ? request.jobs : QThread::idealThreadCount();

    if (request.outputFolder && !QDir().mkpath(*request.outputFolder)) {
        console.Say(QStringLiteral("The output folder %1 can't be created.").arg(*request.outputFolder));
        return ExitFailure;
    }
    EncodingBatch batch(batchRequest, console);
    std::optional<JsonResults> json;
    if (request.json) {
        json.emplace(stdout);
        batch.onInputEnded = [&json](const InputResult& result) { json->Ended(result); };
    }
    running = &batch;
    if (!stop.Stopped())
        batch.Run();
    batch.EndReport(stop.Stopped());
    if (json)
        json->Summary(stop.Stopped());
    return batch.ExitStatus(stop.Stopped() ? std::optional<int>(stop.ExitStatus()) : std::nullopt);
}

} // namespace

int RunCommandLine(const QStringList& arguments, const QStringList& undecodable)
{
    const QString program = ProgramName();
    const auto parsed = parse(arguments);
    if (const QString* error = std::get_if<QString>(&parsed)) {
        print(stderr, program + QStringLiteral(": ") + *error + u'\n' + usage(program));
        return ExitUsage;
    }
    const Request& request = std::get<Request>(parsed);
    if (request.help) {
        print(stdout, usage(program));
        return ExitSuccess;
    }
    ConsoleReporter console(program, isatty(2) != 0, request.quiet);
    if ((request.listInput == StandardInputPath || request.encodeInputs.contains(StandardInputPath)) && isatty(0)) {
        console.Say(
            QStringLiteral("Standard input is a terminal: give the wave file through a pipe or a redirection."));
        return ExitUsage;
    }
    QStringList listed;
    QStringList unnamed = undecodable;
    if (request.filesFrom) {
        QString error;
        const std::optional<console::NameList> list = console::ReadNameList(*request.filesFrom, request.nulSeparated,
                                                                            error);
        if (!list) {
            console.Say(error);
            return ExitUsage;
        }
        listed = list->names;
        unnamed << list->undecodable;
    }
    // An input of such a name fails alone; a name that the whole run needs ends it.
    for (const QString& name : {request.listInput, request.output, request.outputFolder.value_or(QString())}) {
        if (!name.isEmpty() && unnamed.contains(name)) {
            console.Say(console::UndecodableNameMessage(name));
            return ExitFailure;
        }
    }
    return request.listInput.isEmpty() ? encode(request, listed, unnamed, console) : listFormats(request, console);
}
