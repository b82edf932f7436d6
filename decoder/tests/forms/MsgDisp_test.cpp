// The error report window.
#include "forms/MsgDisp.h"
#include "tests/forms/WhenShown.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(TDispForm, CountsOnlyAddedLinesAndClearsBoth)
{
    TDispForm form;
    EXPECT_EQ(form.ErrorCount(), 0);
    form.AddError("decoder error : /a.mp3");
    form.MessageMemo->appendPlainText("Error read file: /b.mp3"); // straight into the text: not counted
    form.AddError(" 'x' can not be create");
    // Three lines are in the text but the count is two, so the count is kept by AddError and not
    // worked out from the lines.
    EXPECT_EQ(form.ErrorCount(), 2);
    EXPECT_EQ(form.MessageMemo->toPlainText(),
              "decoder error : /a.mp3\nError read file: /b.mp3\n 'x' can not be create");
    form.ClearErrors();
    EXPECT_EQ(form.ErrorCount(), 0);
    EXPECT_TRUE(form.MessageMemo->toPlainText().isEmpty());
    // Read-only holds for the user's typing; code can still append, as the lines above do.
    EXPECT_TRUE(form.MessageMemo->isReadOnly());
}

TEST(TDispForm, CaptionCountsTheErrorsAndTheBoxStartsUnticked)
{
    TDispForm form;
    form.AddError("one");
    // Ticked beforehand to show that Execute unticks the box each time. The flag likewise starts
    // as false, so it can only be true afterwards if Execute wrote it.
    form.chkPromptOption->setChecked(true);
    bool showErrorMessage = false;
    // Has to be arranged before Execute, which returns only once the window has been closed.
    WhenShown(form, [&] {
        EXPECT_EQ(form.windowTitle(), "1 Error(s) occured during conversion session.");
        EXPECT_FALSE(form.chkPromptOption->isChecked());
        form.Button1->click();
    });
    form.Execute(showErrorMessage);
    EXPECT_TRUE(showErrorMessage) << "closed with the box unticked";
    EXPECT_EQ(form.result(), 1);
}

TEST(TDispForm, EveryWayOfClosingAppliesTheDontShowBox)
{
    const std::vector<std::pair<const char*, std::function<void(TDispForm&)>>> closes = {
        {"OK", [](TDispForm& form) { form.Button1->click(); }},
        {"close box", [](TDispForm& form) { form.close(); }},
        {"Escape",
         [](TDispForm& form) {
             // Sent directly to the form, so the key arrives whichever window or control has the
             // keyboard focus.
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&form, &escape);
         }},
    };
    for (const auto& [how, close] : closes) {
        TDispForm form;
        // Starts as the opposite of what is expected. The flag is the reverse of the box: ticked
        // means false, that is, no report next time.
        bool showErrorMessage = true;
        // The init capture gives the lambda its own copy of the function, as a structured binding
        // can't be captured by name before C++20.
        WhenShown(form, [&form, close = close] {
            form.chkPromptOption->setChecked(true);
            close(form);
        });
        form.Execute(showErrorMessage);
        EXPECT_FALSE(form.isVisible()) << how;
        EXPECT_FALSE(showErrorMessage) << how;
    }
}

} // namespace
