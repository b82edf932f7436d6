// The error report, the overwrite question and the path label, as widgets.
#include "forms/widgets/DirLabel.h"
#include "ui/MessageBox.h"
#include "forms/MsgDisp.h"
#include "forms/OverwriteConfirm.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the dialog once its modal loop is going.
void WhenShown(QDialog& dialog, std::function<void()> act)
{
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        EXPECT_TRUE(dialog.isVisible());
        act();
    });
}

TEST(TDispForm, CountsOnlyAddedLinesAndClearsBoth)
{
    TDispForm form;
    EXPECT_EQ(form.ErrorCount(), 0);
    form.AddError("decoder error : /a.mp3");
    form.MessageMemo->appendPlainText("Error read file: /b.mp3"); // straight into the text: not counted
    form.AddError(" 'x' can not be create");
    EXPECT_EQ(form.ErrorCount(), 2);
    EXPECT_EQ(form.MessageMemo->toPlainText(), "decoder error : /a.mp3\nError read file: /b.mp3\n 'x' can not be create");
    form.ClearErrors();
    EXPECT_EQ(form.ErrorCount(), 0);
    EXPECT_TRUE(form.MessageMemo->toPlainText().isEmpty());
    EXPECT_TRUE(form.MessageMemo->isReadOnly());
}

TEST(TDispForm, CaptionCountsTheErrorsAndTheBoxStartsUnticked)
{
    TDispForm form;
    form.AddError("one");
    form.chkPromptOption->setChecked(true);
    bool showErrorMessage = false;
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
        {"Escape", [](TDispForm& form) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&form, &escape);
         }},
    };
    for (const auto& [how, close] : closes) {
        TDispForm form;
        bool showErrorMessage = true;
        WhenShown(form, [&form, close = close] {
            form.chkPromptOption->setChecked(true);
            close(form);
        });
        form.Execute(showErrorMessage);
        EXPECT_FALSE(form.isVisible()) << how;
        EXPECT_FALSE(showErrorMessage) << how;
    }
}

TEST(TConfirmOvwrtForm, EachAnswerIsItsModalResult)
{
    TConfirmOvwrtForm form;
    EXPECT_EQ(form.windowTitle(), "Confirm overwrite existing file(s)");
    EXPECT_EQ(form.size(), QSize(538, 188));
    EXPECT_EQ(form.stxtFileName->size(), QSize(441, 57));
    const std::vector<std::pair<QPushButton*, int>> answers = {
        {form.btnYes, msgbox::mrYes}, {form.btnYestoAll, msgbox::mrYesToAll}, {form.btnNo, msgbox::mrNo},
        {form.btnNotoAll, msgbox::mrNoToAll}, {form.btnCancel, msgbox::mrCancel}};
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
    form.show();
    const QList<QPushButton*> row = {form.btnYes, form.btnYestoAll, form.btnNo, form.btnNotoAll, form.btnCancel};
    for (qsizetype i = 1; i < row.size(); ++i) {
        EXPECT_EQ(row[i]->y(), row[0]->y());
        EXPECT_GT(row[i]->x(), row[i - 1]->x());
    }
    EXPECT_GT(form.chkbAlwaysOverwrite->y(), form.btnYes->y());
    QStringList captions;
    for (QPushButton* button : row)
        captions << button->text();
    EXPECT_EQ(captions, QStringList({"&Yes", "Yes to &All", "&No", "N&o to All", "&Cancel"}));
}

TEST(TDirLabel, ShortensInTheMiddleAndKeepsTheWholePath)
{
    TDirLabel label;
    const QString path = "/home/someone/Music/a rather long folder name/and another one/track 01.mp3";
    label.setPath(path);
    label.resize(label.fontMetrics().horizontalAdvance(path) / 2, 20);
    const QString shown = label.shownText();
    EXPECT_LT(shown.size(), path.size());
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(path.startsWith(shown.left(3)));
    EXPECT_TRUE(path.endsWith(shown.right(3)));
    EXPECT_EQ(label.toolTip(), path);
    EXPECT_EQ(label.path(), path);
    EXPECT_LT(label.minimumSizeHint().width(), label.width()) << "a long path doesn't widen the window";

    label.resize(label.fontMetrics().horizontalAdvance(path) + 20, 20);
    EXPECT_EQ(label.shownText(), path);
}

} // namespace
