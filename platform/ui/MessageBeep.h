#pragma once
// The message beep, for code that owns no window: this header needs Qt Core only.

namespace msgbox {

// Sounds the system's message beep when the program runs a widget application; a command line
// (no QApplication) stays silent.
void beep();

} // namespace msgbox
