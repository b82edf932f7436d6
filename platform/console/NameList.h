#pragma once
// The file names of a list given with --files-from: one a line, or with NUL between them (as
// `find -print0` writes them), so that a name may hold any byte but NUL, newlines included. Empty
// names are passed over; "-" reads standard input.

#include <QString>
#include <QStringList>

#include <optional>

namespace console {

struct NameList {
    QStringList names;       // in order, as Qt gives file names
    QStringList undecodable; // those of them whose bytes Qt can't give back (see ArgumentNames.h)
};

// The names in `source`; nothing, with `error` set, when it can't be read.
std::optional<NameList> ReadNameList(const QString& source, bool nulSeparated, QString& error);

} // namespace console
