#pragma once
// The calling thread's id, and setting a thread's priority on the scale 0 (idle) .. 3 (normal) ..
// 6 (time critical).

long currentThreadId();
// False when the system refuses (raising above normal may need privileges).
bool setThreadPriority(long threadId, int priority);
