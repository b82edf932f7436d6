#pragma once
// A test sound server of a test's own (cmake/audio-test-server.sh), for tests that hold the server
// up and so must not share it. start() points this process's clients at it, so it must come before
// Qt Multimedia first looks for devices in the process; parec started later uses it too. The server
// is a child that dies with the test program.

#include <QProcess>
#include <QTemporaryDir>

class PrivateSoundServer {
public:
    PrivateSoundServer() = default;
    ~PrivateSoundServer();
    // Returns once the server takes clients (false if it never did).
    bool start();
    // Stops the server process for `milliseconds`, as a machine too busy to run it would; this
    // thread's event loop runs meanwhile.
    void holdUp(int milliseconds);

private:
    QTemporaryDir dir_;
    QProcess server_;
};
