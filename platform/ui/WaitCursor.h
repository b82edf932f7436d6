#pragma once
// The system's wait cursor for as long as the object lives, where there is a screen to show it. For
// long work in code that owns no window: this header, and the library behind it, need Qt Core only.
// The screen's side comes from the windows' library (ui/ScreenWaitCursor.h), which a program with
// windows switches on at start; without it, as on a command line, nothing is shown.

namespace ui {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_ = false;
};

// Shows (true) and takes back (false) the cursor; returns whether it showed it. Null for none. Set
// by useScreenWaitCursor.
using WaitCursorDisplay = bool (*)(bool show);
void setWaitCursorDisplay(WaitCursorDisplay display);

} // namespace ui
