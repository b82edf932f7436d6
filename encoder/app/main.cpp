// Orvello: with --formats, --encode or another option first, the command line on Qt Core alone;
// otherwise the main dialog, from the window module, loaded only to open it.

#include "cli/CommandLine.h"
#include "console/ArgumentNames.h"
#include "console/WindowStart.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]).startsWith("--")) {
        QCoreApplication app(argc, argv);
        return RunCommandLine(app.arguments(), console::UndecodableArguments(argc, argv));
    }
    if (const std::optional<QString> missing = console::MissingDisplay(argc, argv)) {
        std::fprintf(stderr, "orvello: cannot open the window: %s; orvello --formats and orvello --encode need none\n",
                     qPrintable(*missing));
        return 1;
    }
    return console::RunWindowModule("orvello-window", "OrvelloWindowMain", argc, argv);
}
