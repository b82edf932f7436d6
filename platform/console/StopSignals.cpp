/*
 * Turns stop signals into one callback on the main thread. The handler stores the first signal's
 * number in a global and, outside Windows, writes a byte to a pipe; a QSocketNotifier, or on
 * Windows a polling timer, then leads to Tell(). The handler uses only globals, never the object.
 * With the pipe, order matters: the constructor sets it up before installing the handlers, and the
 * destructor restores the old handlers before closing it.
 */
#include "console/StopSignals.h"

#include <atomic>
#include <cassert>
#include <csignal>

#ifdef _WIN32
#include <QTimer>
#include <array>
#else
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace console {

namespace {

std::atomic<int> firstSignal{0};
std::atomic<bool> watching{false};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

#ifdef _WIN32
constexpr std::array StopSignalNumbers{SIGINT, SIGTERM, SIGBREAK};
#else
constexpr int StopSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};
int wakeWriteEnd = -1; // the handler's end of the pipe that wakes the main thread
#endif

extern "C" void NoteStopSignal(int signal)
{
    int none = 0;
    // The exchange succeeds only while the note is 0: after SIGINT (2), a SIGTERM (15) finds 2
    // there and leaves it.
    firstSignal.compare_exchange_strong(none, signal);
#ifndef _WIN32
    // write() may change errno under the code that the signal interrupted.
    const int savedErrno = errno;
    if (wakeWriteEnd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(wakeWriteEnd, &byte, 1); // a full pipe wakes anyway
    }
    errno = savedErrno;
#endif
}

// Only one object watches at a time: the note and the pipe are the program's.
void StartWatching()
{
    [[maybe_unused]] const bool another = watching.exchange(true);
    assert(!another && "one StopSignals at a time");
    // Clears what an earlier object noted, so that a new one starts unstopped.
    firstSignal = 0;
}

} // namespace

#ifdef _WIN32

// Windows has no pipe for this: a timer on the main thread looks at the note.
struct StopSignals::Wake {
    QTimer timer;
    using Handler = void (*)(int);
    std::array<Handler, StopSignalNumbers.size()> previous{};
};

StopSignals::StopSignals(std::function<void()> onStop)
    : onStop_(std::move(onStop))
    , wake_(std::make_unique<Wake>())
{
    StartWatching();
    for (std::size_t i = 0; i < StopSignalNumbers.size(); ++i)
        wake_->previous[i] = std::signal(StopSignalNumbers[i], NoteStopSignal);
    QObject::connect(&wake_->timer, &QTimer::timeout, this, [this] {
        if (Stopped())
            Tell();
    });
    wake_->timer.start(50);
}

StopSignals::~StopSignals()
{
    // SIG_ERR means that installing failed and no previous handler is known, so the default takes
    // its place.
    for (std::size_t i = 0; i < StopSignalNumbers.size(); ++i)
        std::signal(StopSignalNumbers[i], wake_->previous[i] == SIG_ERR ? SIG_DFL : wake_->previous[i]);
    watching = false;
}

#else

struct StopSignals::Wake {
    int pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previous[std::size(StopSignalNumbers)] = {};
};

StopSignals::StopSignals(std::function<void()> onStop)
    : onStop_(std::move(onStop))
    , wake_(std::make_unique<Wake>())
{
    StartWatching();
    if (::pipe(wake_->pipe) == 0) {
        // Neither end may block: the handler must not hang on a full pipe, and the draining loop
        // below ends when read() finds the pipe empty.
        for (const int end : wake_->pipe) {
            ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
        }
        wakeWriteEnd = wake_->pipe[1];
        wake_->notifier = std::make_unique<QSocketNotifier>(wake_->pipe[0], QSocketNotifier::Read);
        QObject::connect(wake_->notifier.get(), &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            while (::read(wake_->pipe[0], bytes, sizeof bytes) > 0) {
            }
            Tell();
        });
    }
    struct sigaction action = {};
    action.sa_handler = NoteStopSignal;
    // With all the stop signals in the mask, one run of the handler isn't interrupted by another
    // of them.
    sigemptyset(&action.sa_mask);
    for (const int signal : StopSignalNumbers)
        sigaddset(&action.sa_mask, signal);
    // No SA_RESTART: a blocking read of the terminal returns, so that a question can't hold the run.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < std::size(StopSignalNumbers); ++i)
        sigaction(StopSignalNumbers[i], &action, &wake_->previous[i]);
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < std::size(StopSignalNumbers); ++i)
        sigaction(StopSignalNumbers[i], &wake_->previous[i], nullptr);
    // The old handlers are back by now, so new signals no longer reach the pipe; the notifier goes
    // before the descriptor it watches is closed.
    wakeWriteEnd = -1;
    wake_->notifier.reset();
    for (const int end : wake_->pipe) {
        if (end >= 0)
            ::close(end);
    }
    watching = false;
}

#endif

bool StopSignals::Stopped() const
{
    return firstSignal != 0;
}

int StopSignals::Signal() const
{
    return firstSignal;
}

int StopSignals::ExitStatus() const
{
    return 128 + Signal();
}

void StopSignals::Tell()
{
    if (told_ || !Stopped())
        return;
    // Set before the call, so that a callback which runs an event loop of its own isn't told a
    // second time.
    told_ = true;
    if (onStop_)
        onStop_();
}

} // namespace console
