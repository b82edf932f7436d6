// The window module's entry: the main dialog. main.cpp loads this module only when the dialog opens,
// so that the command line starts without the GUI libraries.

#include "app/EncoderApp.h"
#include "console/WindowStart.h"
#include "engine/Layer3Encoder.h"

#include <QApplication>
#include <optional>

extern "C" Q_DECL_EXPORT int OrvelloWindowMain(int& argc, char** argv, const console::WindowProgram& program)
{
    std::optional<console::DisplayOpening> opening(std::in_place, program);
    QApplication app(argc, argv);
    opening.reset();
    CLayer3Encoder engine; // after the application object, on the main thread
    return CEncoderApp(engine).Run(app.arguments());
}
