#include "cli/CommandLine.h"

#include "cli/ConsoleReporter.h"
#include "cli/EncodingBatch.h"
#include "console/ArgumentNames.h"
#include "console/StopSignals.h"
#include "engine/Layer3Encoder.h"
#include "engine/StringTable.h"
#include "settings/EncoderSettings.h"

#include <QCommandLineParser>
#include <QDir>
#include <QThread>

#include <cstdio>
#include <optional>
#include <variant>

namespace {

QString usage(const QString& program)
{
    return QStringLiteral("Usage: %1 [FILE]\n"
                          "       %1 --formats FILE\n"
                          "       %1 --encode FILE... [--output OUT | --output-folder DIR] [--overwrite] [--jobs N]\n"
                          "              [--preset lowest|modem|isdn | --format N] [--raw | --wav]\n"
                          "\n"
                          "  FILE            without an option: the main dialog, with FILE selected when given\n"
                          "  --formats FILE  list the Layer-3 formats offered for the wave file FILE, one a line:\n"
                          "                  index, bytes per second and description, with the presets marked\n"
                          "  --encode FILE...  encode the wave files, several at once\n"
                          "  --output OUT    the file to write for a single input, replaced when it exists (default:\n"
                          "                  named as the main dialog names it, in the \"Conversion Dir\" setting's\n"
                          "                  folder when one is set)\n"
                          "  --overwrite     replace the files of the default names when they exist (without it, an\n"
                          "                  existing file of such a name is kept and its input is not encoded)\n"
                          "  --output-folder DIR  the outputs go to DIR (made when missing), named as in the\n"
                          "                  conversion folder\n"
                          "  --jobs N        inputs encoded at once (default: one per core)\n"
                          "  --preset NAME   lowest, modem (the default) or isdn\n"
                          "  --format N      the format of index N in the --formats list\n"
                          "  --raw, --wav    a raw Layer-3 stream or a RIFF wave file with Layer-3 data\n"
                          "                  (default: the \"Write WAVs\" setting)\n"
                          "\n"
                          "Ctrl+C, a terminate or a hang-up signal cancels a run; the file written so far stays\n"
                          "valid and ends on a whole frame.\n"
                          "Exit status: 0 success, 1 failure, 2 bad usage, 128 + the signal's number when cancelled\n"
                          "by one (130 after Ctrl+C).\n")
        .arg(program);
}

struct Request {
    bool help = false;
    QString listInput;
    QStringList encodeInputs;
    QString output;
    std::optional<QString> outputFolder;
    int jobs = 0; // 0: one per core
    bool overwrite = false;
    Preset preset = Preset::Modem;
    std::optional<int> formatIndex;
    std::optional<bool> writeWave;
};

// The request, or the reason the arguments are not one.
std::variant<Request, QString> parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption formats(QStringLiteral("formats"), {}, QStringLiteral("FILE"));
    const QCommandLineOption encode(QStringLiteral("encode"), {}, QStringLiteral("FILE"));
    const QCommandLineOption output(QStringLiteral("output"), {}, QStringLiteral("OUT"));
    const QCommandLineOption outputFolder(QStringLiteral("output-folder"), {}, QStringLiteral("DIR"));
    const QCommandLineOption jobs(QStringLiteral("jobs"), {}, QStringLiteral("N"));
    const QCommandLineOption preset(QStringLiteral("preset"), {}, QStringLiteral("NAME"));
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("N"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"));
    const QCommandLineOption raw(QStringLiteral("raw"));
    const QCommandLineOption wav(QStringLiteral("wav"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    parser.addOptions({formats, encode, output, outputFolder, jobs, overwrite, preset, format, raw, wav, help});
    if (!parser.parse(arguments))
        return parser.errorText();
    // The names after --encode's first are its further inputs.
    if (!parser.positionalArguments().isEmpty() && !parser.isSet(encode))
        return QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());

    Request request;
    request.help = parser.isSet(help);
    if (request.help)
        return request;
    for (const auto* once : {&formats, &encode, &output, &outputFolder, &jobs, &preset, &format})
        if (parser.values(*once).size() > 1)
            return QStringLiteral("--%1 is given more than once.").arg(once->names().first());
    if (parser.isSet(formats) == parser.isSet(encode))
        return QStringLiteral("Give one of --formats and --encode.");
    if (parser.isSet(formats)) {
        for (const auto* encodeOnly : {&output, &outputFolder, &jobs, &overwrite, &preset, &format, &raw, &wav})
            if (parser.isSet(*encodeOnly))
                return QStringLiteral("--%1 belongs to --encode.").arg(encodeOnly->names().first());
        request.listInput = parser.value(formats);
        return request;
    }

    request.encodeInputs = QStringList{parser.value(encode)} + parser.positionalArguments();
    request.output = parser.value(output);
    request.overwrite = parser.isSet(overwrite);
    if (parser.isSet(output) && request.output.isEmpty())
        return QStringLiteral("--output needs a file name.");
    if (parser.isSet(output) && request.encodeInputs.size() > 1)
        return QStringLiteral("--output names the output of a single input; give --output-folder for several.");
    if (parser.isSet(output) && parser.isSet(outputFolder))
        return QStringLiteral("Give --output or --output-folder, not both.");
    if (parser.isSet(outputFolder)) {
        request.outputFolder = parser.value(outputFolder);
        if (request.outputFolder->isEmpty())
            return QStringLiteral("--output-folder needs a folder.");
    }
    if (parser.isSet(jobs)) {
        bool number = false;
        request.jobs = parser.value(jobs).toInt(&number);
        if (!number || request.jobs < 1)
            return QStringLiteral("--jobs needs a number of inputs, 1 or more.");
    }
    if (parser.isSet(preset) && parser.isSet(format))
        return QStringLiteral("Give --preset or --format, not both.");
    if (parser.isSet(raw) && parser.isSet(wav))
        return QStringLiteral("Give --raw or --wav, not both.");
    if (parser.isSet(raw) || parser.isSet(wav))
        request.writeWave = parser.isSet(wav);
    if (parser.isSet(preset)) {
        const QString name = parser.value(preset);
        if (name == u"lowest")
            request.preset = Preset::Lowest;
        else if (name == u"modem")
            request.preset = Preset::Modem;
        else if (name == u"isdn")
            request.preset = Preset::Isdn;
        else
            return QStringLiteral("Unknown preset '%1'.").arg(name);
    }
    if (parser.isSet(format)) {
        bool number = false;
        const int index = parser.value(format).toInt(&number);
        if (!number || index < 0)
            return QStringLiteral("--format needs an index from the --formats list.");
        request.formatIndex = index;
    }
    return request;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text), stream);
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

int encode(const Request& request, ConsoleReporter& console)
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
    batchRequest.inputs = request.encodeInputs;
    batchRequest.output = request.output;
    batchRequest.outputFolder = request.outputFolder;
    batchRequest.conversionDir = settings.conversionDir;
    batchRequest.writeWave = request.writeWave.value_or(settings.writeWaves != 0);
    batchRequest.preset = request.preset;
    batchRequest.formatIndex = request.formatIndex;
    batchRequest.overwrite = request.overwrite;
    batchRequest.jobs = request.jobs > 0 ? request.jobs : QThread::idealThreadCount();

    if (request.outputFolder && !QDir().mkpath(*request.outputFolder)) {
        console.Say(QStringLiteral("The output folder %1 can't be created.").arg(*request.outputFolder));
        return ExitFailure;
    }
    EncodingBatch batch(batchRequest, console);
    running = &batch;
    if (!stop.Stopped())
        batch.Run();
    batch.EndReport(stop.Stopped());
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
    ConsoleReporter console(program);
    for (const QString& name : QStringList{request.listInput, request.output} + request.encodeInputs) {
        if (!name.isEmpty() && undecodable.contains(name)) {
            console.Say(console::UndecodableNameMessage(name));
            return ExitFailure;
        }
    }
    return request.listInput.isEmpty() ? encode(request, console) : listFormats(request, console);
}
