#include "ui/ScreenWaitCursor.h"
#include "ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

bool WaitCursorShown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

TEST(WaitCursor, ShowsOnlyOnceTheScreenSideIsOnAndOnlyWhileItLives)
{
    ui::setWaitCursorDisplay(nullptr);
    {
        ui::WaitCursor busy; // a command line: nothing to show it on
        EXPECT_FALSE(WaitCursorShown());
    }
    ui::useScreenWaitCursor();
    {
        ui::WaitCursor busy;
        EXPECT_TRUE(WaitCursorShown());
        {
            ui::WaitCursor nested;
            EXPECT_TRUE(WaitCursorShown());
        }
        EXPECT_TRUE(WaitCursorShown());
    }
    EXPECT_FALSE(WaitCursorShown());
    ui::setWaitCursorDisplay(nullptr);
}

} // namespace
