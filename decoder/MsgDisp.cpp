/*
 * Builds the dialog with the fixed title "Message" and no content.
 */
#include "MsgDisp.h"

TDispForm::TDispForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Message"));
}
