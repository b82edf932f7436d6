#include "ui/ScreenWaitCursor.h"

#include "ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {

bool showOnScreen(bool show)
{
    if (!show)
        QGuiApplication::restoreOverrideCursor();
    else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        return false;
    return true;
}

} // namespace

void useScreenWaitCursor()
{
    setWaitCursorDisplay(showOnScreen);
}

} // namespace ui
