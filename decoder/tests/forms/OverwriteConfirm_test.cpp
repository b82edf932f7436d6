// The overwrite question.
#include "forms/OverwriteConfirm.h"
#include "forms/widgets/FormScale.h"
#include "tests/forms/WhenShown.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(TConfirmOvwrtForm, EachAnswerIsItsModalResult)
{
    TConfirmOvwrtForm form;
    EXPECT_EQ(form.windowTitle(), "Confirm overwrite existing file(s)");
    // The design sizes go through Scaled, so the comparison holds whatever scale the forms are
    // shown at.
    EXPECT_EQ(form.size(), Scaled(QSize(538, 188)));
    EXPECT_EQ(form.stxtFileName->size(), Scaled(QSize(441, 57)));
    const std::vector<std::pair<QPushButton*, int>> answers = {{form.btnYes, msgbox::mrYes},
                                                               {form.btnYestoAll, msgbox::mrYesToAll},
                                                               {form.btnNo, msgbox::mrNo},
                                                               {form.btnNotoAll, msgbox::mrNoToAll},
                                                               {form.btnCancel, msgbox::mrCancel}};
    // One form serves all the answers, so each exec() must set its result anew. WhenShown fires
    // once, which is why it is arranged again before every exec(), and before it because exec()
    // blocks until the answer is given.
    for (const auto& [button, result] : answers) {
        WhenShown(form, [button = button] { button->click(); });
        EXPECT_EQ(form.exec(), result) << button->text().toStdString();
    }
    WhenShown(form, [&] { form.close(); });
    EXPECT_EQ(form.exec(), msgbox::mrCancel) << "the close box";
    WhenShown(form, [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &escape);
    });
    EXPECT_EQ(form.exec(), msgbox::mrCancel) << "Escape";
}

TEST(TConfirmOvwrtForm, TheButtonsStandInOneRowInOrder)
{
    TConfirmOvwrtForm form;
    // Shown first, because Qt applies a pending layout by then at the latest and the positions
    // below are real only after that.
    form.show();
    const QList<QPushButton*> row = {form.btnYes, form.btnYestoAll, form.btnNo, form.btnNotoAll, form.btnCancel};
    // Starts at 1 so that each button has a left neighbour to be compared with; the height is
    // compared with the first button.
    for (qsizetype i = 1; i < row.size(); ++i) {
        EXPECT_EQ(row[i]->y(), row[0]->y());
        EXPECT_GT(row[i]->x(), row[i - 1]->x());
    }
    EXPECT_GT(form.chkbAlwaysOverwrite->y(), form.btnYes->y());
    QStringList captions;
    for (QPushButton* button : row)
        captions << button->text();
    // The ampersands mark the shortcut letters, which must differ: Y, A, N, O and C. "No to All"
    // uses its O because N belongs to "No".
    EXPECT_EQ(captions, QStringList({"&Yes", "Yes to &All", "&No", "N&o to All", "&Cancel"}));
}

} // namespace
