#pragma once
// The command line of `brisko --convert`.

#include <QString>
#include <QStringList>
#include <optional>

enum class OverwriteRule {
    AskOnTerminal, // ask when there is a terminal, else keep
    Overwrite,     // --overwrite
    Keep,          // --no-overwrite
};

struct ConvertOptions {
    std::optional<QString> outputFolder; // none: each wave file beside its source
    std::optional<QString> output;       // the wave file of a single input; "-": standard output
    OverwriteRule overwrite = OverwriteRule::AskOnTerminal;
    QStringList inputs;               // files, playlists and folders, in order
    std::optional<QString> filesFrom; // a list of further inputs ("-": standard input)
    bool nulSeparated = false;        // the list's names end with NUL, not with a newline
    int jobs = 0;                     // files decoded at once; 0: as many as the process has cores
    bool tags = true;                 // the wave files carry the sources' tags
    bool json = false;                // a JSON object a line on standard output for each file
    bool quiet = false;               // no prose but the failures
    bool help = false;
};

// The path that stands for standard output where a file name is written.
inline constexpr char StandardOutputPath[] = "/dev/stdout";

QString ConvertUsage();

// True when the arguments (without the program name) start with "--convert".
bool IsConvertCommand(const QStringList& arguments);

// Parses the arguments (without the program name); nullopt and `error` on bad usage.
std::optional<ConvertOptions> ParseConvertArguments(const QStringList& arguments, QString& error);
