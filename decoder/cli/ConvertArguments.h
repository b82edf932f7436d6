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
    OverwriteRule overwrite = OverwriteRule::AskOnTerminal;
    QStringList inputs; // files and playlists, in order
    bool help = false;
};

QString ConvertUsage();

// True when the arguments (without the program name) start with "--convert".
bool IsConvertCommand(const QStringList& arguments);

// Parses the arguments (without the program name); nullopt and `error` on bad usage.
std::optional<ConvertOptions> ParseConvertArguments(const QStringList& arguments, QString& error);
