/*
 * Checks both ways msgbox::show() gets its answer: from a real QMessageBox driven by a timer, and
 * from an installed answerer. The real-box tests must queue their action before calling show(),
 * because that call blocks until the box closes.
 */
#include "ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses the given standard button of the box that is about to open.
void pressLater(QMessageBox::StandardButton which)
{
    // The zero timer fires only when an event loop runs, here the one inside the box's exec(), so
    // by then the box is the active modal widget.
    QTimer::singleShot(0, [which] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(which)->click();
    });
}

struct Case {
    msgbox::Buttons buttons;
    QMessageBox::StandardButton press;
    int expected;
};

TEST(MessageBox, RealBoxReturnsTheFixedResultCodes)
{
    const Case cases[] = {
        {msgbox::Buttons::Ok, QMessageBox::Ok, msgbox::mrOk},
        {msgbox::Buttons::OkCancel, QMessageBox::Cancel, msgbox::mrCancel},
        {msgbox::Buttons::YesNo, QMessageBox::No, msgbox::mrNo},
        {msgbox::Buttons::YesNoCancel, QMessageBox::Yes, msgbox::mrYes},
        {msgbox::Buttons::YesNoCancel, QMessageBox::Cancel, msgbox::mrCancel},
    };
    // Each round queues one press and opens one box; pressing No in a YesNo box, for instance,
    // must give mrNo.
    for (const auto& c : cases) {
        pressLater(c.press);
        EXPECT_EQ(msgbox::show(nullptr, "text", "Confirmation", msgbox::Icon::Question, c.buttons), c.expected);
    }
}

TEST(MessageBox, EscapeGivesCancelWhereThereIsOne)
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // reject() closes the box without a button being clicked, so the result must come from the
        // last button, Cancel.
        box->reject();
    });
    EXPECT_EQ(msgbox::show(nullptr, "t", "c", msgbox::Icon::None, msgbox::Buttons::YesNoCancel), msgbox::mrCancel);
}

TEST(MessageBox, AnswererSeesTheRequestAndReplies)
{
    // Declared outside the lambda, which fills it by reference, so the request can be examined
    // after show() has returned.
    msgbox::Request seen;
    msgbox::setAnswerer([&](const msgbox::Request& r) {
        seen = r;
        return int(msgbox::mrNo);
    });
    EXPECT_EQ(msgbox::show(nullptr, "Delete?", "confirmation", msgbox::Icon::Question, msgbox::Buttons::YesNoCancel),
              msgbox::mrNo);
    // The answerer is global and refers to a local variable, so it has to be gone before the test
    // ends.
    msgbox::setAnswerer({});
    EXPECT_EQ(seen.text, QStringLiteral("Delete?"));
    EXPECT_EQ(seen.caption, QStringLiteral("confirmation"));
    EXPECT_EQ(seen.icon, msgbox::Icon::Question);
}

} // namespace
