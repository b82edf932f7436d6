#pragma once
// What `brisko` makes of arguments that open no window: --help, --version and unknown options.
// It runs before the application object, so none of them needs a display.

#include <QStringList>
#include <QTextStream>
#include <optional>

// The usage of the program's three forms: files for the window, --info and --convert.
QString ProgramUsage();

// `arguments` are those after the program name, for the window form (neither --info nor
// --convert first). Nothing when they open the window: files, "--" and what follows it, and the
// toolkit's own options. Else the exit status: 0 after --help (usage on `out`) or --version, 2 after
// an unknown option (the option and the usage on `err`).
std::optional<int> RunUsageCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
