/*
 * Builds the whole about box in the constructor, as a grid of three rows: the icon beside the
 * version, the framed notice across both columns, and an OK button that accepts the dialog. Each
 * widget gets a Qt parent, which deletes it along with the dialog.
 */
#include "dialogs/AboutDlg.h"

#include "dialogs/ProgramIcons.h"
#include "dialogs/ResourceIds.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString LegalNotice = QStringLiteral(
    "Copyright (c) 2026 The Brisko and Orvello developers.\n"
    "Orvello is free software under the MIT licence.\n\n"
    "It uses Qt 6 (The Qt Company and contributors, GNU LGPL version 3) and, through its Layer-3 codec, "
    "LAME (the LAME project, GNU LGPL version 2 or later), each as a shared library you may replace.");
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Orvello"));
    auto* layout = new QGridLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon(IconProgram).pixmap(48, 48));
    icon->setAccessibleName(QStringLiteral("Orvello"));
    auto* version = new QLabel(QStringLiteral("Orvello v1.1b1"), this);
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* notice = new QLabel(LegalNotice, frame);
    notice->setObjectName(QStringLiteral("legalNotice"));
    notice->setWordWrap(true);
    // A wrapping label has no natural width of its own; this keeps lines near 48 average
    // characters, so 7 pixels per character give at least 336.
    notice->setMinimumWidth(notice->fontMetrics().averageCharWidth() * 48);
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(notice);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(ControlName(IDOK));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(frame, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // The dialog takes the size its layout asks for and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
