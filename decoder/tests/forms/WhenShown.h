#pragma once
// For tests of modal windows: acts on a dialog from inside its modal loop.

#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Runs `act` on the dialog once its modal loop is going.
inline void WhenShown(QDialog& dialog, std::function<void()> act)
{
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        EXPECT_TRUE(dialog.isVisible());
        act();
    });
}
