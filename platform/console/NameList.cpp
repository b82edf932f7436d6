#include "console/NameList.h"

#include <QFile>

#include <cstdio>

namespace console {

std::optional<NameList> ReadNameList(const QString& source, bool nulSeparated, QString& error)
{
    QFile file;
    const bool opened = source == u"-" ? file.open(stdin, QIODevice::ReadOnly)
                                       : (file.setFileName(source), file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = QStringLiteral("Can't read the list of files '%1': %2").arg(source, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Can't read the list of files '%1': %2").arg(source, file.errorString());
        return std::nullopt;
    }
    NameList list;
    for (const QByteArray& name : bytes.split(nulSeparated ? '\0' : '\n')) {
        if (name.isEmpty())
            continue;
        const QString text = QFile::decodeName(name);
        list.names << text;
        if (QFile::encodeName(text) != name)
            list.undecodable << text;
    }
    return list;
}

} // namespace console
