#include "forms/widgets/FormScale.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>

namespace {

// The design font, 11 pixels high (8 points at 96 dots an inch): 13 pixels a line, and letters 6
// pixels wide on average, the measures of the dialog units its windows were laid out in.
constexpr double DesignLineHeight = 13.0;
constexpr double DesignLetterWidth = 6.0;

double AverageLetterWidth(const QFontMetricsF& metrics)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return metrics.horizontalAdvance(letters) / double(letters.size());
}

} // namespace

double FormScaleFactor(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return std::max(metrics.height() / DesignLineHeight, AverageLetterWidth(metrics) / DesignLetterWidth);
}

int Scaled(int pixels, const QFont& font)
{
    return int(std::lround(pixels * FormScaleFactor(font)));
}

QSize Scaled(QSize size, const QFont& font)
{
    const double factor = FormScaleFactor(font);
    return {int(std::lround(size.width() * factor)), int(std::lround(size.height() * factor))};
}
