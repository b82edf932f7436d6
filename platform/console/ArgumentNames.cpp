/*
 * Finds lossy decoding by a round trip: an argument is reported when encoding its text doesn't
 * give back the same bytes.
 */
#include "console/ArgumentNames.h"

#include <QFile>

namespace console {

QStringList UndecodableArguments(int argc, const char* const* argv)
{
    QStringList texts;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString text = QFile::decodeName(bytes);
        // A lone byte 0xE9 becomes a replacement character, which encodes as three other bytes.
        if (QFile::encodeName(text) != bytes)
            texts << text;
    }
    return texts;
}

QString UndecodableNameMessage(const QString& text)
{
    return QStringLiteral("The name '%1' is not valid in the system's encoding (UTF-8); rename the file to open it.")
        .arg(text);
}

} // namespace console
