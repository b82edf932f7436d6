/*
 * Fills edit fields and parses whole numbers from their text.
 */
#include "forms/widgets/TextFields.h"

#include <QLineEdit>
#include <algorithm>
#include <stdexcept>

void SetFieldText(QLineEdit* field, const QString& text, int typedLimit)
{
    // The limit is raised first because setText cuts longer text: limit 3 with 5 characters gives
    // 5.
    field->setMaxLength(std::max<int>(typedLimit, text.size()));
    field->setText(text);
}

int32_t WholeNumber(const QString& text)
{
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok, 10);
    // Empty text and values beyond 32 bits also end here.
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}
