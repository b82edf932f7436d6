#pragma once
// "brisko --info FILE...": for each file its full path, the information panel's lines and an empty
// line, on standard output and without a window.

#include <QStringList>
#include <QTextStream>
#include <optional>

// `arguments` are those after the program name. Nothing when they don't start with "--info";
// else the exit status: 0 when every file is MPEG audio, 1 when one is not, 2 for bad usage (no
// file, or an unknown option; "--" makes the rest file names).
std::optional<int> RunInfoCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
