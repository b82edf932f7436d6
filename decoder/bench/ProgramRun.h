#pragma once
// Running another program from a benchmark as a shell would, without Qt's process machinery in the
// way of the timing: spawned directly, waited for, its output discarded.

#include <QStringList>

// Runs `command` (searched on the PATH) to its end with standard output and standard error sent to
// /dev/null; returns whether it exited with status 0.
bool RunQuietly(const QStringList& command);
