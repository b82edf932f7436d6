#include "engine/TagTexts.h"

#include <QStringDecoder>

QString TagTextFromBytes(QByteArrayView bytes)
{
    const auto end = bytes.indexOf('\0');
    const QByteArrayView text = end < 0 ? bytes : bytes.first(end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(text);
    return utf8.hasError() ? QString::fromLatin1(text) : decoded;
}
