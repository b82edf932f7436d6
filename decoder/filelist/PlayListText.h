#pragma once
// Text of playlist files: UTF-8 when the bytes are valid UTF-8, else ISO-8859-1.

#include <QByteArray>
#include <QString>
#include <QStringList>

// A leading UTF-8 byte order mark is dropped.
QString DecodePlayListText(const QByteArray& bytes);

// Lines ending at CR, LF or CR LF; a last line without an end counts, an empty text has none.
QStringList SplitLines(const QString& text);
