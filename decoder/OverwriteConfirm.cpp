/*
 * Builds the dialog and titles it with the overwrite question's heading.
 */
#include "OverwriteConfirm.h"

TConfirmOvwrtForm::TConfirmOvwrtForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Confirm overwrite existing file(s)"));
}
