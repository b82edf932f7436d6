#pragma once
// Starting a program's window from its command-line entry, which needs Qt Core only: the check for
// a display, made before any GUI library is loaded, and the window module that holds the windows
// and everything they use, loaded from beside the program only when a window opens.

#include <QString>
#include <optional>

namespace console {

// What is missing when a window could not be shown: on a Unix desktop neither DISPLAY nor
// WAYLAND_DISPLAY set, unless a platform is named (QT_QPA_PLATFORM, or -platform among the
// arguments, such as "offscreen"), which is then left to the toolkit. Nothing on other systems.
std::optional<QString> MissingDisplay(int argc, const char* const* argv);

// Loads `module` (a library's base name, "brisko-window") from the program's folder and returns what its `int entry(int&,
// char**)` returns; on a failure to load, says why on stderr and returns 1.
int RunWindowModule(const char* module, const char* entry, int& argc, char** argv);

} // namespace console
