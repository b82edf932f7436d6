#include "dialogs/PathLabel.h"

#include <QPainter>
#include <QStyle>

PathLabel::PathLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

void PathLabel::SetPath(const QString& path)
{
    setText(path);
    setToolTip(path);
}

// Twelve average characters, whatever the text; QLabel's own minimum would grow with the path.
QSize PathLabel::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 12, QLabel::minimumSizeHint().height()};
}

QSize PathLabel::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 56, QLabel::sizeHint().height()};
}

void PathLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    // Worked out at each paint, so it follows every resize.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
