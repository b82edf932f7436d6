#include "forms/MsgDisp.h"

#include "forms/widgets/FormScale.h"
#include "forms/widgets/MemoLook.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

TDispForm::TDispForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Message"));
    resize(Scaled(QSize(393, 359), font()));

    lblErrorMsg = new QLabel(QStringLiteral("Error Messages:"), this);
    lblErrorMsg->setObjectName(QStringLiteral("lblErrorMsg"));

    MessageMemo = new QPlainTextEdit(this);
    MessageMemo->setObjectName(QStringLiteral("MessageMemo"));
    MessageMemo->setReadOnly(true);
    lblErrorMsg->setBuddy(MessageMemo); // its name for assistive technology
    MessageMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    MessageMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PaintMemoAsWindow(MessageMemo);

    chkPromptOption = new QCheckBox(QStringLiteral("Don't show this error message dialog again"), this);
    chkPromptOption->setObjectName(QStringLiteral("chkPromptOption"));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblErrorMsg);
    layout->addWidget(MessageMemo, 1);
    layout->addWidget(chkPromptOption);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
}

void TDispForm::AddError(const QString& text)
{
    // Counts calls, not lines: a text with a line break in it fills two lines and adds 1.
    ++errorCount;
    MessageMemo->appendPlainText(text);
}

void TDispForm::ClearErrors()
{
    errorCount = 0;
    MessageMemo->clear();
}

void TDispForm::Execute(bool& setting)
{
    // Set only around exec, so the caller's variable need last no longer than this call.
    showErrorMessage = &setting;
    exec();
    showErrorMessage = nullptr;
}

void TDispForm::showEvent(QShowEvent* event)
{
    // Prepared before the base handler, so the caption and scroll position are in place when the
    // dialog appears.
    FormShow();
    QDialog::showEvent(event);
}

void TDispForm::FormShow()
{
    chkPromptOption->setChecked(false);
    // Each line added scrolled the text to its end; the report is read from its first line.
    MessageMemo->moveCursor(QTextCursor::Start);
    MessageMemo->horizontalScrollBar()->setValue(0);
    setWindowTitle(QStringLiteral("%1 Error(s) occured during conversion session.").arg(errorCount));
}

// OK, Escape and the close box all end here.
void TDispForm::done(int result)
{
    // Must come before QDialog::done, which ends exec and with it the time in which the setting
    // may be written.
    FormClose();
    QDialog::done(result);
}

void TDispForm::FormClose()
{
    // A ticked box stores false and an unticked one true. Outside Execute the pointer is null and
    // nothing is written.
    if (showErrorMessage)
        *showErrorMessage = !chkPromptOption->isChecked();
}
