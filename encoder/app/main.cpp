// Orvello: with --formats, --encode, -h or another option of two dashes first, the command line on Qt Core alone;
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
    // -h is the one short option that may come first; others of one dash (Qt's -platform) are the dialog's.
    if (argc > 1 && (QByteArray(argv[1]).startsWith("--") || QByteArray(argv[1]) == "-h")) {
        QCoreApplication app(argc, argv);
        return RunCommandLine(app.arguments(), console::UndecodableArguments(argc, argv));
    }
    static constexpr console::WindowProgram Orvello{"orvello", "the main dialog", "orvello --formats and orvello --encode"};
    return console::RunWindowModule(Orvello, "orvello-window", "OrvelloWindowMain", argc, argv);
}
