/*
 * Keeps the whole path as the label's text and shortens it only while painting, so each paint fits
 * it to the current width and a resize needs no stored state.
 */
#include "forms/widgets/DirLabel.h"

#include <QPainter>
#include <QStyle>

TDirLabel::TDirLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The width hint is ignored, so a long path can't push the layout wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TDirLabel::setPath(const QString& path)
{
    setText(path);
    setToolTip(path);
}

QString TDirLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize TDirLabel::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()};
}

void TDirLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event); // the frame only; the text is drawn shortened
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}
