#include "ui/WaitCursor.h"

#include <atomic>

namespace ui {

namespace {

std::atomic<WaitCursorDisplay> display_{nullptr};

} // namespace

void setWaitCursorDisplay(WaitCursorDisplay display)
{
    display_ = display;
}

WaitCursor::WaitCursor()
{
    const WaitCursorDisplay display = display_.load();
    shown_ = display && display(true);
}

WaitCursor::~WaitCursor()
{
    if (const WaitCursorDisplay display = display_.load(); shown_ && display)
        display(false);
}

} // namespace ui
