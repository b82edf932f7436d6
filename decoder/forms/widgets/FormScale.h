#pragma once
// The windows' pixel sizes (window sizes and minimums, column widths, status panels, text boxes,
// fixed control positions) were laid out for an 11-pixel font. Every window takes them through
// here, scaled by the font it actually uses, as form scaling does, so that its texts keep the room
// they were given. Pictures keep their sizes.

#include <QFont>
#include <QSize>

// The ratio of `font` to the design font: the larger of the ratio of their line heights and that
// of their average letter widths, so that texts fit across and down.
double FormScaleFactor(const QFont& font);

// A design size in pixels for `font` (by default the application's), rounded to whole pixels.
int Scaled(int pixels, const QFont& font = QFont());
QSize Scaled(QSize size, const QFont& font = QFont());
