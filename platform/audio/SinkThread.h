#pragma once
// A thread of its own for a sink, so that code on threads without an event loop can play: calls
// are carried to the thread and waited for, and what they throw is thrown again in the caller.

#include <QObject>
#include <QThread>

#include <exception>
#include <memory>

class SinkThread {
public:
    explicit SinkThread(const QString& name);
    // Runs nothing more and ends the thread; objects living there must be gone by then.
    ~SinkThread();
    SinkThread(const SinkThread&) = delete;
    SinkThread& operator=(const SinkThread&) = delete;

    // Runs `call` on the thread and returns once it has run.
    template <typename F>
    void run(F call)
    {
        std::exception_ptr error;
        QMetaObject::invokeMethod(
            context_.get(),
            [&] {
                try {
                    call();
                } catch (...) {
                    error = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (error)
            std::rethrow_exception(error);
    }

private:
    QThread thread_;
    std::unique_ptr<QObject> context_; // lives on thread_; calls run there through it
};
