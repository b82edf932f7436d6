/*
 * Polls one process-wide flag every 50 ms, so the callback runs only while the watcher's thread is
 * in an event loop.
 */
#include "cli/InterruptWatcher.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> interruptRaised = false;
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void raiseInterrupt(int)
{
    interruptRaised = true;
}

} // namespace

InterruptWatcher::InterruptWatcher(std::function<void()> onInterrupt)
    : onInterrupt_(std::move(onInterrupt))
{
    interruptRaised = false;
    previous_ = std::signal(SIGINT, raiseInterrupt);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // Reads and clears in one step, so several signals between two ticks make one call.
        if (interruptRaised.exchange(false)) {
            interrupted_ = true;
            onInterrupt_();
        }
    });
    timer_.start(50);
}

InterruptWatcher::~InterruptWatcher()
{
    // SIG_ERR reports a failed signal() call and is no handler to put back.
    std::signal(SIGINT, previous_ == SIG_ERR ? SIG_DFL : previous_);
}
