#include "cli/Interrupt.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> interrupted{false};

extern "C" void NoteInterrupt(int)
{
    interrupted = true;
}

} // namespace

void CatchInterrupts()
{
#ifdef _WIN32
    std::signal(SIGINT, NoteInterrupt);
#else
    struct sigaction action = {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read of the terminal returns. A second Ctrl+C ends the program at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
#endif
}

bool Interrupted()
{
    return interrupted;
}
