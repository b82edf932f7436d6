// The window module's entry: the program's main window, with the files and playlists named on the
// command line in its list. main.cpp loads this module only when a window opens, so that the
// command lines start without the GUI libraries.

#include "app/Startup.h"
#include "console/WindowStart.h"
#include "desktop/CommandRunner.h"
#include "desktop/Forms.h"
#include "forms/briskomain.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

extern "C" Q_DECL_EXPORT int BriskoWindowMain(int& argc, char** argv, const console::WindowProgram& program)
{
    int status = 0;
    {
        std::optional<console::DisplayOpening> opening(std::in_place, program);
        QApplication app(argc, argv);
        opening.reset();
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
