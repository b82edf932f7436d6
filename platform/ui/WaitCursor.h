#pragma once
// The system's wait cursor for as long as the object lives, where there is a screen to show it. For
// long work in code that owns no window: this header needs Qt Core only.

namespace ui {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool shown_;
};

} // namespace ui
