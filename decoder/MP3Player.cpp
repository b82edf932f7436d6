/*
 * Builds the dialog and sets its title; no other setup happens here.
 */
#include "MP3Player.h"

TPlayerForm::TPlayerForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Brisko"));
}
