#pragma once
// Waiting for a library event with the event loop running, so windows stay responsive.

#include <functional>

// Processes events until `done` holds or `limitMs` has passed; returns whether `done` held. `done`
// is asked whenever the events at hand have been handled: it must depend only on what this thread's
// events change.
bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs);
