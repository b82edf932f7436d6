#pragma once
// Starting a real program the way a user's shell does, and reading what its start cost: the
// environment of a session without a display, and the libraries the dynamic loader brought in, from
// its own account of them (LD_DEBUG=libs on standard error).

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The test's environment without a display: DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM taken out,
// HOME and the settings folder (XDG_CONFIG_HOME) in `home`.
QProcessEnvironment environmentWithoutDisplay(const QString& home);

// Runs `program` to its end with the loader's account on; fails the test unless it exits with 0,
// having loaded Qt Core and no library of the toolkit's GUI (Qt Gui, Widgets, Multimedia).
void expectNoGuiLibrary(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);

// Starts `program` with the loader's account on and waits, on its output, until the loader has
// initialised `library` (a file name) or the program ended; then ends it. Returns whether it was.
bool loadsLibrary(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                  const QString& library);
