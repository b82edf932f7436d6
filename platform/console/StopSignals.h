#pragma once
// The signals that ask a command line program to stop (Ctrl+C's interrupt, terminate, hang-up), for
// as long as the object lives: each is only noted, none ends the program, so that the run can end
// its own way (close its output with valid sizes) and exit with 128 + the first signal's number.
// A repeated signal changes nothing. A blocking read of the terminal returns when one arrives.
// One object at a time; make it on the main thread, after the application object.

#include <QObject>

#include <functional>
#include <memory>

namespace console {

class StopSignals : public QObject {
public:
    // `onStop` runs on the main thread, in its event loop, once, after the first signal.
    explicit StopSignals(std::function<void()> onStop = {});
    ~StopSignals() override;
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True from the moment the first signal arrived, also before the event loop has seen it.
    bool Stopped() const;
    // The first signal's number; 0 when none arrived.
    int Signal() const;
    // 128 + the first signal's number, as a shell reports a program ended by it.
    int ExitStatus() const;

private:
    struct Wake;
    std::function<void()> onStop_;
    std::unique_ptr<Wake> wake_;
    bool told_ = false;
    void Tell();
};

} // namespace console
