#include "forms/About.h"

#include "desktop/BriskoIcons.h"
#include "forms/widgets/FormScale.h"
#include "forms/widgets/LinkLabel.h"
#include "settings/ProductInfo.h"
#include "shell/Shell.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About"));

    // Each widget gets a parent, and Qt deletes it together with that parent, so the class needs
    // no cleanup of its own.
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Sunken);

    ProgramIcon = new QLabel(bevel);
    ProgramIcon->setPixmap(BriskoIcon(QStringLiteral("brisko")).pixmap(48, 48));
    ProductName = new QLabel(bevel);
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = new QLabel(bevel);
    Copyright = new QLabel(QStringLiteral("Copyright (c) %1. Brisko is free software under the MIT licence.")
                               .arg(QString::fromUtf8(product::MakerName)),
                           bevel);
    Copyright->setWordWrap(true);
    Label7 = new TLinkLabel(QString::fromUtf8(product::HomePage), bevel);
    Label8 = new TLinkLabel(QString::fromUtf8(product::SupportMail), bevel);
    // The label is passed along because the shared handler has no other way to tell which link was
    // clicked.
    connect(Label7, &TLinkLabel::clicked, this, [this] { Label7Click(Label7); });
    connect(Label8, &TLinkLabel::clicked, this, [this] { Label7Click(Label8); });

    auto* grid = new QGridLayout(bevel);
    // The icon spans the three text rows beside it, aligned to the top.
    grid->addWidget(ProgramIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1, 1, 2);
    grid->addWidget(Version, 1, 1, 1, 2);
    grid->addWidget(Copyright, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("WebSite:"), bevel), 3, 1);
    grid->addWidget(Label7, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("E-mail:"), bevel), 4, 1);
    grid->addWidget(Label8, 4, 2);
    // Spare width goes to the column of the links, so the captions before them stay narrow.
    grid->setColumnStretch(2, 1);

    Comments = new QLabel(QStringLiteral("Includes XAudio Software"), this);
    Credits = new QLabel(QStringLiteral("Decoding by libmpg123, copyright (c) the mpg123 project, under the GNU LGPL "
                                        "2.1. Built with Qt, copyright (c) The Qt Company Ltd., under the GNU LGPL 3."),
                         this);
    Credits->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel);
    layout->addWidget(Comments);
    layout->addWidget(Credits);
    layout->addStretch();
    layout->addWidget(buttons);
    // Width and height are compared separately: a hint of 400 by 200 against a scaled 353 by 244
    // gives 400 by 244.
    setFixedSize(sizeHint().expandedTo(Scaled(QSize(353, 244), font())));
}

void TAboutForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the texts are already set then.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TAboutForm::FormShow()
{
    ProductName->setText(QString::fromUtf8(product::ProductName));
    Version->setText(QStringLiteral("Version: %1").arg(QString::fromUtf8(product::Version)));
}

void TAboutForm::Label7Click(const TLinkLabel* label)
{
    QString target = label->text();
    // An "@" is the only sign of a mail address here, so a web address that contains one would be
    // opened as mail.
    if (target.contains(u'@'))
        target.prepend(QStringLiteral("mailto:"));
    shell::open(target); // a failure shows nothing
}
