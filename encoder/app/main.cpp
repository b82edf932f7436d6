// Orvello: with --formats, --encode or another option first, the command line on Qt Core alone;
// otherwise the main dialog, from the window module, loaded only to open it.

#include "cli/CommandLine.h"
#include "console/ArgumentNames.h"
#include "console/WindowStart.h"

#include <QCoreApplication>

#include <csignal>

int main(int argc, char** argv)
{
    // A write past the file-size limit fails (EFBIG) and is reported like a full disk, rather than
    // ending the program with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc > 1 && QByteArray(argv[1]).startsWith("--")) {
        QCoreApplication app(argc, argv);
        return RunCommandLine(app.arguments(), console::UndecodableArguments(argc, argv));
    }
    static constexpr console::WindowProgram Orvello{"orvello", "the main dialog", "orvello --formats and orvello --encode"};
    return console::RunWindowModule(Orvello, "orvello-window", "OrvelloWindowMain", argc, argv);
}
