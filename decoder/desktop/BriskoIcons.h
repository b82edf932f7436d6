#pragma once
// Brisko's pictures, from its own SVG set.

#include <QIcon>
#include <QString>

// ":/brisko/icons/<name>.svg" as an icon, e.g. "add", "brisko", "row-readable".
QIcon BriskoIcon(const QString& name);

// Pictures in front of the file list's rows.
QIcon ReadableRowIcon();
QIcon UnreadableRowIcon();
