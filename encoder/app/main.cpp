// Orvello: with --formats, --encode or another option first, the command line on Qt Core alone;
// otherwise the main dialog, from the window module, loaded only to open it.

#include "cli/CommandLine.h"
#include "console/ArgumentNames.h"
#include "console/WindowStart.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]).startsWith("--")) {
        QCoreApplication app(argc, argv);
        return RunCommandLine(app.arguments(), console::UndecodableArguments(argc, argv));
    }
    static constexpr console::WindowProgram Orvello{"orvello", "the main dialog", "orvello --formats and orvello --encode"};
    return console::RunWindowModule(Orvello, "orvello-window", "OrvelloWindowMain", argc, argv);
}
