#include "app/CommandRunner.h"
#include "cli/ConvertArguments.h"
#include "cli/ConvertCommand.h"
#include "app/Forms.h"
#include "cli/InfoCommand.h"
#include "cli/ProgramUsage.h"
#include "app/Startup.h"
#include "forms/briskomain.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // A write past the file-size limit fails (EFBIG) and is reported like a full disk, rather than
    // ending the program with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    // "--info" prints and ends before any window, or display, is needed.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> status = RunInfoCommand(arguments, out, err))
            return *status;
    }
    // "--convert" runs a conversion without a window, and without a display.
    if (IsConvertCommand(arguments))
        return RunConvertCommandOnConsole(argc, argv, arguments);
    // --help, --version and an unknown option end here too, before the display is opened.
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> status = RunUsageCommand(arguments, out, err))
            return *status;
    }

    int status = 0;
    {
        QApplication app(argc, argv);
        const auto forms = StartBrisko();
        MainForm->show();
        // Files and playlists named on the command line (Qt's own options taken out) join the list
        // once the window shows.
        const QStringList files = QApplication::arguments().mid(1);
        if (!files.isEmpty())
            QTimer::singleShot(0, MainForm, [files] { RunCommand([&] { MainForm->OpenCommandLineFiles(files); }); });
        status = QApplication::exec();
    }
    // Qt Multimedia 6.4 disconnects from the sound server during static destruction without locking
    // that connection's thread, which can abort the program as it ends. The windows, the settings
    // and every file are closed by now: leave without exit-time destructors.
    std::fflush(nullptr);
    std::_Exit(status);
}
