/*
 * Creates the application object before any window and holds StartBrisko's result until the event
 * loop ends.
 */
#include "Forms.h"
#include "Startup.h"
#include "briskomain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto forms = StartBrisko();
    MainForm->show();
    return QApplication::exec();
}
