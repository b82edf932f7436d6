#pragma once
// Standard error of a child process on a terminal of the test's own (a pseudo-terminal), so that
// a command line shows what it shows a person: its live progress line.

#include <QByteArray>
#include <QProcess>

class TerminalOutput {
public:
    TerminalOutput();
    ~TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;

    bool valid() const { return follower_ >= 0; }
    // For the child: its standard error becomes the terminal.
    void attachTo(QProcess& process) const;
    // Once the child has started: only the child holds the terminal open.
    void closeFollower();
    // Blocks until the child writes; empty once it has closed the terminal.
    QByteArray read();

private:
    int master_ = -1;
    int follower_ = -1;
};
