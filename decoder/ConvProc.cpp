/*
 * Builds the dialog under the optional parent and gives it a fixed title.
 */
#include "ConvProc.h"

TConvForm::TConvForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Brisko"));
}
