#pragma once
// Starting a program's window from its command-line entry, which needs Qt Core only: the check for
// a display, made before any GUI library is loaded; the window module that holds the windows and
// everything they use, loaded from beside the program only when a window opens; and, while the
// module opens the display, the toolkit's failure to do so turned into the program's own message.

#include <QString>
#include <optional>

namespace console {

// How a program names itself when its window can't open: "brisko: cannot open the window: <why>;
// brisko --info and brisko --convert need none".
struct WindowProgram {
    const char* name;         // "brisko"
    const char* window;       // "the window"
    const char* commandLines; // "brisko --info and brisko --convert"
};

// What is missing when a window could not be shown: on a Unix desktop neither DISPLAY nor
// WAYLAND_DISPLAY set, unless a platform is named (QT_QPA_PLATFORM, or -platform among the
// arguments, such as "offscreen"), which is then left to the toolkit. Nothing on other systems.
std::optional<QString> MissingDisplay(int argc, const char* const* argv);

// The window module's entry: it gets the arguments and the program's names.
using WindowEntry = int (*)(int& argc, char** argv, const WindowProgram& program);

// Without a display, says so in one line on stderr and returns 1. Otherwise loads `module` (a
// library's base name, "brisko-window") from the program's folder and returns what its `entry`
// returns; on a failure to load, says why on stderr and returns 1.
int RunWindowModule(const WindowProgram& program, const char* module, const char* entry, int& argc, char** argv);

// While it lives (the construction of the GUI application object), a display that the toolkit
// can't open (DISPLAY names no server that answers, say) ends the program with the one line of
// RunWindowModule and status 1 in place of the toolkit's abort; the toolkit's platform messages
// are held back meanwhile, the others pass.
class DisplayOpening {
public:
    explicit DisplayOpening(const WindowProgram& program);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;
};

} // namespace console
