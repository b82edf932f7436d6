#pragma once
// Turns Ctrl+C (SIGINT) into a call on the main thread while it lives. The signal handler only
// raises a flag; a timer on the main thread looks at it.

#include <QTimer>

#include <functional>

class InterruptWatcher {
public:
    explicit InterruptWatcher(std::function<void()> onInterrupt);
    ~InterruptWatcher();
    InterruptWatcher(const InterruptWatcher&) = delete;
    InterruptWatcher& operator=(const InterruptWatcher&) = delete;

    bool Interrupted() const { return interrupted_; }

private:
    std::function<void()> onInterrupt_;
    QTimer timer_;
    bool interrupted_ = false;
    void (*previous_)(int) = nullptr;
};
