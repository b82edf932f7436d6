#pragma once
// "brisko --convert ...": the conversion run without a window (ConvertArguments.h has the usage).

#include <QStringList>
#include <iosfwd>

// `arguments` are those after the program name and start with "--convert"; a Qt application
// object exists. The --json lines and --help go to `out`; progress, questions, the report and the
// summary go to `err`; `terminal` is where answers are read, null when there is no terminal;
// `live` redraws the progress line in place. `undecodable` are the arguments whose bytes are not valid in the system's encoding: reported, not
// looked up. Returns the exit status: 0 nothing failed, 1 a file failed, 2 bad usage, 128 + the
// signal's number when ended by Ctrl+C, a terminate or a hang-up signal.
int RunConvertCommand(const QStringList& arguments, std::ostream& out, std::ostream& err, std::istream* terminal,
                      bool live, const QStringList& undecodable = {});

// The same on this process's console: makes the application object, asks on
// standard input when it is a terminal and reports on standard error.
int RunConvertCommandOnConsole(int& argc, char** argv, const QStringList& arguments);
