/*
 * Turns an interrupt from the terminal into a flag that running code polls through Interrupted;
 * once set, the flag stays set.
 */
#include "Interrupt.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> interrupted{false};

extern "C" void NoteInterrupt(int)
{
    // Only a flag is stored, as few calls are allowed inside a signal handler.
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
    action.sa_flags = 0; // no SA_RESTART: a read of the terminal returns
    sigaction(SIGINT, &action, nullptr);
#endif
}

bool Interrupted()
{
    return interrupted;
}
