/*
 * Gives a text box the window's colour by replacing the Base colour in its own palette.
 */
#include "forms/widgets/MemoLook.h"

#include <QPalette>
#include <QPlainTextEdit>

void PaintMemoAsWindow(QPlainTextEdit* memo)
{
    memo->setBackgroundRole(QPalette::Window);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    memo->setPalette(palette);
}
