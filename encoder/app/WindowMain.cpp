// The window module's entry: the main dialog. main.cpp loads this module only when the dialog opens,
// so that the command line starts without the GUI libraries.

#include "app/EncoderApp.h"
#include "engine/Layer3Encoder.h"
#include "ui/ScreenWaitCursor.h"

#include <QApplication>

extern "C" Q_DECL_EXPORT int OrvelloWindowMain(int& argc, char** argv)
{
    QApplication app(argc, argv);
    ui::useScreenWaitCursor();
    CLayer3Encoder engine; // after the application object, on the main thread
    return CEncoderApp(engine).Run(app.arguments());
}
