// Brisko: --info, --convert, --help and --version on Qt Core alone; the window, and the GUI
// libraries with it, come from the window module, loaded only to open it.

#include "cli/ConvertArguments.h"
#include "cli/ConvertCommand.h"
#include "cli/InfoCommand.h"
#include "cli/ProgramUsage.h"
#include "console/WindowStart.h"

#include <QFile>
#include <QTextStream>
#include <csignal>

int main(int argc, char** argv)
{
    // A write past the file-size limit fails (EFBIG) and is reported like a full disk, rather than
    // ending the program with a file half written.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> status = RunInfoCommand(arguments, out, err))
            return *status;
    }
    if (IsConvertCommand(arguments))
        return RunConvertCommandOnConsole(argc, argv, arguments);
    {
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (const std::optional<int> status = RunUsageCommand(arguments, out, err))
            return *status;
    }

    static constexpr console::WindowProgram Brisko{"brisko", "the window", "brisko --info and brisko --convert"};
    return console::RunWindowModule(Brisko, "brisko-window", "BriskoWindowMain", argc, argv);
}
