#include "cli/CommandLine.h"

#include "cli/ConsoleReporter.h"
#include "app/EncoderSettings.h"
#include "engine/Layer3Encoder.h"
#include "app/OutputNaming.h"
#include "engine/StringTable.h"
#include "engine/WindowMessages.h"
#include "console/ArgumentNames.h"
#include "console/StopSignals.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <variant>

namespace {

QString usage(const QString& program)
{
    return QStringLiteral(
               "Usage: %1 --formats FILE\n"
               "       %1 --encode FILE [--output OUT | --overwrite] [--preset lowest|modem|isdn | --format N]\n"
               "                 [--raw | --wav]\n"
               "\n"
               "  --formats FILE  list the Layer-3 formats offered for the wave file FILE, one a line:\n"
               "                  index, bytes per second and description, with the presets marked\n"
               "  --encode FILE   encode the wave file FILE\n"
               "  --output OUT    the file to write, replaced when it exists (default: named as the main\n"
               "                  dialog names it, in the \"Conversion Dir\" setting's folder when one is set)\n"
               "  --overwrite     replace the file of the default name when it exists (without it, an\n"
               "                  existing file of that name is kept and nothing is encoded)\n"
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

enum class Preset { Lowest, Modem, Isdn };

struct Request {
    bool help = false;
    QString listInput;
    QString encodeInput;
    QString output;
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
    const QCommandLineOption preset(QStringLiteral("preset"), {}, QStringLiteral("NAME"));
    const QCommandLineOption format(QStringLiteral("format"), {}, QStringLiteral("N"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"));
    const QCommandLineOption raw(QStringLiteral("raw"));
    const QCommandLineOption wav(QStringLiteral("wav"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    parser.addOptions({formats, encode, output, overwrite, preset, format, raw, wav, help});
    if (!parser.parse(arguments))
        return parser.errorText();
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());

    Request request;
    request.help = parser.isSet(help);
    if (request.help)
        return request;
    for (const auto* once : {&formats, &encode, &output, &preset, &format})
        if (parser.values(*once).size() > 1)
            return QStringLiteral("--%1 is given more than once.").arg(once->names().first());
    if (parser.isSet(formats) == parser.isSet(encode))
        return QStringLiteral("Give one of --formats and --encode.");
    if (parser.isSet(formats)) {
        for (const auto* encodeOnly : {&output, &overwrite, &preset, &format, &raw, &wav})
            if (parser.isSet(*encodeOnly))
                return QStringLiteral("--%1 belongs to --encode.").arg(encodeOnly->names().first());
        request.listInput = parser.value(formats);
        return request;
    }

    request.encodeInput = parser.value(encode);
    request.output = parser.value(output);
    request.overwrite = parser.isSet(overwrite);
    if (parser.isSet(output) && request.output.isEmpty())
        return QStringLiteral("--output needs a file name.");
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

// The ISDN preset is offered from the codec's edition 2 on, as in the main dialog.
bool isdnOffered(CLayer3Encoder& engine)
{
    return engine.EditionIndex() >= 2;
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
        QString line = QStringLiteral("%1  %2  %3").arg(i, 3).arg(engine.Formats()[std::size_t(i)].ByteRate(), 6).arg(engine.FormatName(i));
        if (i == engine.LowestRateFormat())
            line += QStringLiteral("  [lowest]");
        if (i == engine.ModemFormat())
            line += QStringLiteral("  [modem]");
        if (isdnOffered(engine) && i == engine.IsdnFormat())
            line += QStringLiteral("  [isdn]");
        print(stdout, line + u'\n');
    }
    return ExitSuccess;
}

int encode(const Request& request, ConsoleReporter& console)
{
    // Every stop signal cancels alike: the worker ends after its block and closes the output with
    // valid sizes. One that comes before the run has started means no run.
    CLayer3Encoder* running = nullptr;
    console::StopSignals stop([&running] {
        if (running)
            running->RequestCancel();
    });
    const EncoderSettings settings = EncoderSettings::Load(ProgramName());
    CLayer3Encoder engine;
    engine.SetMessageSink(&console);
    engine.SetProgressBar(&console);
    engine.SetNotificationTarget(&console, WM_ENCODE_FINISHED);
    engine.SetWriteWave(request.writeWave.value_or(settings.writeWaves != 0));
    if (!engine.OpenInput(request.encodeInput))
        return ExitFailure;

    int index = 0;
    if (request.formatIndex) {
        if (*request.formatIndex >= engine.FormatCount()) {
            console.Say(QStringLiteral("There is no format %1; --formats lists those offered.").arg(*request.formatIndex));
            return ExitUsage;
        }
        index = *request.formatIndex;
    } else if (request.preset == Preset::Isdn && !isdnOffered(engine)) {
        console.Say(QStringLiteral("The installed codec's edition does not offer the ISDN preset."));
        return ExitFailure;
    } else {
        index = request.preset == Preset::Lowest ? engine.LowestRateFormat()
            : request.preset == Preset::Modem    ? engine.ModemFormat()
                                                 : engine.IsdnFormat();
    }
    engine.SetFormatIndex(index);
    engine.SetOutputName(request.output.isEmpty()
                             ? DefaultOutputName(request.encodeInput, settings.conversionDir, engine.GetWriteWave())
                             : request.output);
    // Nobody has seen a default name before the run: it never replaces a file unasked (the file
    // might be the very original that the input was made from).
    const QFileInfo existing(engine.GetOutputName());
    if (request.output.isEmpty() && !request.overwrite && (existing.exists() || existing.isSymLink())) {
        console.Say(QStringLiteral("%1 exists and is kept; name it with --output or give --overwrite to replace it.")
                        .arg(engine.GetOutputName()));
        return ExitFailure;
    }

    if (engine.FormatCount() > 0)
        console.Say(QStringLiteral("encoding %1 to %2 (%3, %4)")
                        .arg(request.encodeInput, engine.GetOutputName(), engine.FormatName(index),
                             engine.GetWriteWave() ? QStringLiteral("RIFF wave") : QStringLiteral("raw stream")));
    if (stop.Stopped())
        return stop.ExitStatus();
    if (!engine.StartEncoding())
        return ExitFailure;
    running = &engine;
    if (stop.Stopped())
        engine.RequestCancel(); // the run started after the signal was told
    console.WaitForEnd();

    const bool cancelled = stop.Stopped();
    const bool complete = !console.MessageShown() && !cancelled;
    console.EndProgress(complete);
    if (console.MessageShown())
        return ExitFailure;
    if (cancelled) {
        console.Say(QStringLiteral("cancelled; %1 holds what was encoded until then.").arg(engine.GetOutputName()));
        return stop.ExitStatus();
    }
    return ExitSuccess;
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
    for (const QString* name : {&request.listInput, &request.encodeInput, &request.output}) {
        if (!name->isEmpty() && undecodable.contains(*name)) {
            console.Say(console::UndecodableNameMessage(*name));
            return ExitFailure;
        }
    }
    return request.listInput.isEmpty() ? encode(request, console) : listFormats(request, console);
}
