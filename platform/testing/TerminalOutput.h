#pragma once
// Standard error of a child process on a terminal of the test's own (a pseudo-terminal), so that
// a command line shows what it shows a person: its live progress line.

#include <QByteArray>
#include <QProcess>
#include <QSocketNotifier>

#include <memory>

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
    // From now on what the child writes is taken whenever the test's event loop runs, so that the
    // child never waits to write (in place of read()); all() then gives everything, once the child
    // has closed the terminal.
    void collect();
    QByteArray all();

private:
    bool take();

    int master_ = -1;
    int follower_ = -1;
    std::unique_ptr<QSocketNotifier> readable_;
    QByteArray taken_;
};
