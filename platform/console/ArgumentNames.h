#pragma once
// File names given as program arguments. Where file names are bytes, Qt decodes an argument in the
// system's encoding (UTF-8); bytes that aren't valid in it come out as replacement characters, and
// the text no longer names the file. Such an argument is reported instead of looked up.

#include <QString>
#include <QStringList>

namespace console {

// The texts Qt makes of those arguments (after the program name) whose bytes it can't give back.
QStringList UndecodableArguments(int argc, const char* const* argv);

// "The name '<text>' is not valid in the system's encoding (UTF-8); rename the file to open it."
QString UndecodableNameMessage(const QString& text);

} // namespace console
