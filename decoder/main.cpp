#include "InfoCommand.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    // Paths the way the file system spells them, before any window (or display) exists.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (const std::optional<int> status = RunInfoCommand(arguments, out, err))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisko"));
    return 0;
}
