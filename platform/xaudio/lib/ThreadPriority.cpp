/*
 * Maps the priority scale 0..6 through a table to thread priority levels on Windows and to nice
 * values elsewhere, for a thread named by the id that currentThreadId() returned on it.
 */
#include "xaudio/lib/ThreadPriority.h"

#if defined(_WIN32)
#include <windows.h>

long currentThreadId()
{
    return static_cast<long>(GetCurrentThreadId());
}

bool setThreadPriority(long threadId, int priority)
{
    // Indexed by the priority without a check: the caller must keep it within 0..6.
    static constexpr int Levels[] = {
        THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,  THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    HANDLE thread = OpenThread(THREAD_SET_INFORMATION, FALSE, static_cast<DWORD>(threadId));
    if (!thread)
        return false;
    const bool ok = SetThreadPriority(thread, Levels[priority]) != 0;
    CloseHandle(thread);
    return ok;
}
#else
#include <sys/resource.h>
#include <unistd.h>

long currentThreadId()
{
    // The kernel's thread id, which setpriority() takes; a pthread_t would not do.
    return static_cast<long>(gettid());
}

bool setThreadPriority(long threadId, int priority)
{
    // Linux gives every thread its own nice value.
    static constexpr int NiceValues[] = {19, 10, 5, 0, -5, -10, -15};
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), NiceValues[priority]) == 0;
}
#endif
