#include "engine/AutoResetEvent.h"

void AutoResetEvent::Set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_one();
}

void AutoResetEvent::Reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool AutoResetEvent::Wait(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // A zero timeout only tests: no sleep that could give the thread's turn away.
    const bool set = timeout.count() <= 0 ? set_ : changed_.wait_for(lock, timeout, [this] { return set_; });
    if (!set)
        return false;
    set_ = false;
    return true;
}
