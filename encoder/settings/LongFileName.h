#pragma once
// The long form of a file named on the command line: its absolute path, cleaned, in the platform's
// separators and as the file system spells it.

#include <QString>

QString LongFileName(const QString& argument);
