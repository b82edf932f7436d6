/*
 * Asks what to do about an existing file and gives the answer as the dialog's result. Each of the
 * five buttons closes the dialog with its own msgbox code, while Escape and the close box come
 * through reject and count as Cancel. The code here neither puts in the file's name nor acts on
 * the check box; both are left to whoever runs the dialog.
 */
#include "forms/OverwriteConfirm.h"

#include "forms/widgets/FormScale.h"
#include "forms/widgets/Named.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TConfirmOvwrtForm::TConfirmOvwrtForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Confirm overwrite existing file(s)"));
    setFixedSize(Scaled(QSize(538, 188), font()));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(38, 38);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(38, 38));

    Label1 = new QLabel(QStringLiteral("Do you wish overwrite this file?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    // The text only holds the place until a file name is set.
    stxtFileName = new QLabel(QStringLiteral("*.wav"), this);
    stxtFileName->setObjectName(QStringLiteral("stxtFileName"));
    // Keeps a file name that contains something like <b> from being read as markup.
    stxtFileName->setTextFormat(Qt::PlainText);
    // The window's size is fixed, so a long path wraps inside this area instead of widening the
    // label.
    stxtFileName->setFixedSize(Scaled(QSize(441, 57), font()));
    stxtFileName->setWordWrap(true);
    stxtFileName->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The order of creation is also the Tab order. Each caption has its own shortcut letter: Y, A,
    // N, O and C; "No to All" takes the O because N is in use.
    btnYes = AddAnswer(QStringLiteral("&Yes"), "btnYes", msgbox::mrYes);
    btnYestoAll = AddAnswer(QStringLiteral("Yes to &All"), "btnYestoAll", msgbox::mrYesToAll);
    btnNo = AddAnswer(QStringLiteral("&No"), "btnNo", msgbox::mrNo);
    btnNotoAll = AddAnswer(QStringLiteral("N&o to All"), "btnNotoAll", msgbox::mrNoToAll);
    btnCancel = AddAnswer(QStringLiteral("&Cancel"), "btnCancel", msgbox::mrCancel);

    chkbAlwaysOverwrite = new QCheckBox(QStringLiteral("Always overwrite. Never ask this question again."), this);
    chkbAlwaysOverwrite->setObjectName(QStringLiteral("chkbAlwaysOverwrite"));

    auto* text = new QVBoxLayout;
    text->addWidget(Label1);
    text->addWidget(stxtFileName);
    text->addStretch(); // the room a larger font gives stays below the texts
    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignLeft | Qt::AlignTop);
    top->addLayout(text);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnYes, btnYestoAll, btnNo, btnNotoAll, btnCancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addWidget(chkbAlwaysOverwrite);
}

QPushButton* TConfirmOvwrtForm::AddAnswer(const QString& caption, const char* name, int result)
{
    auto* button = Named(new QPushButton(caption, this), name);
    // The result is captured by value, since the click comes long after this call has returned.
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

// Without this override Escape and the close box would end with QDialog::Rejected, which isn't one
// of the msgbox codes the buttons give by name.
void TConfirmOvwrtForm::reject()
{
    done(msgbox::mrCancel);
}
