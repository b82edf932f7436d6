#pragma once
// An event that lets one waiter through each time it is set, and is cleared by that.

#include <chrono>
#include <condition_variable>
#include <mutex>

class AutoResetEvent {
public:
    void Set();
    void Reset();
    // True when the event was set within `timeout` (0 tests without waiting); clears it.
    bool Wait(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool set_ = false;
};
