#include "Forms.h"
#include "InfoCommand.h"
#include "Startup.h"
#include "briskomain.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char** argv)
{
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

    QApplication app(argc, argv);
    const auto forms = StartBrisko();
    MainForm->show();
    return QApplication::exec();
}
