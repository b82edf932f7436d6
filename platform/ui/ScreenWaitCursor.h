#pragma once
// The screen's side of ui::WaitCursor (WaitCursor.h), for programs with windows.

namespace ui {

// From now on a WaitCursor shows the toolkit's wait cursor while a GUI application object exists.
void useScreenWaitCursor();

} // namespace ui
