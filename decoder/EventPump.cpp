/*
 * Turns Qt's event loop on the first call, then only when 30 ms have passed since the last turn
 * ended, however often it is called.
 */
#include "EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

constexpr qint64 IntervalMs = 30;

} // namespace

void ProcessEventsNowAndThen()
{
    static QElapsedTimer sinceLast;
    if (sinceLast.isValid() && sinceLast.elapsed() < IntervalMs)
        return;
    QCoreApplication::processEvents();
    sinceLast.start();
}
