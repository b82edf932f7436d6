// Orvello. The main dialog is not built yet: without --formats or --encode the program prints its
// usage and ends with status 2.

#include "cli/CommandLine.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunCommandLine(app.arguments());
}
