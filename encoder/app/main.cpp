// Orvello: the main dialog, or with --formats or --encode the command line without a window.

#include "app/EncoderApp.h"
#include "cli/CommandLine.h"
#include "console/ArgumentNames.h"
#include "engine/Layer3Encoder.h"

#include <QApplication>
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
    QApplication app(argc, argv);
    CLayer3Encoder engine; // after the application object, on the main thread
    return CEncoderApp(engine).Run(app.arguments());
}
