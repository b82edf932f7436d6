/*
 * Beeps through QApplication, and only when the application object is one.
 */
#include "ui/MessageBeep.h"

#include <QApplication>

namespace msgbox {

void beep()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace msgbox
