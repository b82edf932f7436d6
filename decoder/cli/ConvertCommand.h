#pragma once
// "brisko --convert ...": the conversion run without a window (ConvertArguments.h has the usage).

#include <QStringList>
#include <iosfwd>

// `arguments` are those after the program name and start with "--convert"; a Qt application
// object exists. Progress, questions, the report and the summary go to `err`; `terminal` is where
// answers are read, null when there is no terminal; `live` redraws the progress line in place.
// Returns the exit status: 0 nothing failed, 1 a file failed, 2 bad usage, 130 interrupted.
int RunConvertCommand(const QStringList& arguments, std::ostream& err, std::istream* terminal, bool live);

// The same on this process's console: makes the application object, catches Ctrl+C, asks on
// standard input when it is a terminal and reports on standard error.
int RunConvertCommandOnConsole(int& argc, char** argv, const QStringList& arguments);
