#pragma once
// Text fields whose length limit holds for typing only, and whole numbers read from them.

#include <QString>
#include <cstdint>

class QLineEdit;

// Puts `text` into `field` whole, even when it is longer than the `typedLimit` that holds for typing.
void SetFieldText(QLineEdit* field, const QString& text, int typedLimit);

// The decimal whole number in `text`, blanks around it allowed; std::invalid_argument with the text
// "'<text>' is not a valid integer value" otherwise.
int32_t WholeNumber(const QString& text);
