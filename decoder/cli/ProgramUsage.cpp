#include "cli/ProgramUsage.h"

#include "settings/ProductInfo.h"

namespace {

constexpr int ExitUsage = 2;

// The toolkit takes these from the command line itself (with one dash or two); the first group
// is followed by a value.
const QStringList ToolkitOptionsWithValue = {QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
                                             QStringLiteral("platformtheme"), QStringLiteral("plugin"),
                                             QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
                                             QStringLiteral("geometry"),      QStringLiteral("qwindowtitle"),
                                             QStringLiteral("title"),         QStringLiteral("qwindowicon"),
                                             QStringLiteral("icon"),          QStringLiteral("style"),
                                             QStringLiteral("stylesheet"),    QStringLiteral("session"),
                                             QStringLiteral("display"),       QStringLiteral("name"),
                                             QStringLiteral("visual")};
const QStringList ToolkitFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                  QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                  QStringLiteral("sync"),    QStringLiteral("testability")};

// An option with a value is kept apart from a flag because it also uses up the argument after it.
enum class Argument { File, EndOfOptions, Help, Version, ToolkitFlag, ToolkitOptionWithValue, Unknown };

Argument Classify(const QString& argument)
{
    if (argument == u"--")
        return Argument::EndOfOptions;
    // A lone "-" counts as a file name, and so does an empty argument, as it doesn't start with a
    // dash.
    if (!argument.startsWith(u'-') || argument == u"-")
        return Argument::File;
    if (argument == u"--help" || argument == u"-h")
        return Argument::Help;
    if (argument == u"--version")
        return Argument::Version;
    // Takes off one dash or two, so "-style" and "--style" are both looked up as "style". The
    // whole name must match, letter case included.
    const QString name = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    if (ToolkitOptionsWithValue.contains(name))
        return Argument::ToolkitOptionWithValue;
    if (ToolkitFlags.contains(name))
        return Argument::ToolkitFlag;
    return Argument::Unknown;
}

} // namespace

QString ProgramUsage()
{
    return QStringLiteral(
        "Usage: brisko [FILE|PLAYLIST...]\n"
        "       brisko --info [--json] [--] FILE...\n"
        "       brisko --convert [OPTION...] [--] FILE|PLAYLIST|FOLDER...\n"
        "       brisko --help | --version\n"
        "\n"
        "Without an option, opens the window with the MPEG audio files (MP3, MP2, MP1) and the M3U and PLS\n"
        "playlists given in its list. --info prints what the information panel shows for each file\n"
        "(--json: one JSON object a line); --convert converts the files, and the MPEG audio files in the\n"
        "folders, to WAV files without a window (brisko --convert --help lists its options: --output-folder,\n"
        "--output, --overwrite, --no-overwrite, --jobs, --no-tags, --files-from, --null, --json, --quiet).\n"
        "\"--\" makes the rest file names.\n");
}

std::optional<int> RunUsageCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        switch (Classify(arguments[i])) {
        // Only file names can follow, so a "--help" after "--" prints no usage.
        case Argument::EndOfOptions: return std::nullopt;
        case Argument::File:
        case Argument::ToolkitFlag: break;
        // With "-title", "--help", "a.mp3" the loop goes from index 0 to 2: "--help" is the title
        // and no usage is printed. When the option comes last, i moves past the end and the loop
        // stops.
        case Argument::ToolkitOptionWithValue:
            ++i; // its value, whatever it looks like
            break;
        case Argument::Help:
            out << ProgramUsage();
            out.flush();
            return 0;
        case Argument::Version:
            out << product::ProductName << ' ' << product::Version << '\n';
            out.flush();
            return 0;
        case Argument::Unknown:
            err << "brisko: unknown option " << arguments[i] << "\n" << ProgramUsage();
            err.flush();
            return ExitUsage;
        }
    }
    // An empty argument list ends here too.
    return std::nullopt;
}
