#include "loops/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

constexpr qint64 IntervalMs = 30;
// The reader calls every 300 bytes it scans; the clock is looked at only every so many calls.
constexpr unsigned CallsPerClockReading = 32;

} // namespace

void ProcessEventsNowAndThen()
{
    static QElapsedTimer sinceLast;
    static unsigned calls = 0;
    if (sinceLast.isValid() && (++calls % CallsPerClockReading != 0 || sinceLast.elapsed() < IntervalMs))
        return;
    QCoreApplication::processEvents();
    sinceLast.start();
}
