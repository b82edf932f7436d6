// The stop signals are noted, told once on the main thread, and interrupt a blocking read.
#include "console/StopSignals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

class StopSignalsTest : public ::testing::Test {
protected:
    // Runs the event loop until `stop` has been told, or gives up after a long while.
    static void WaitUntilTold(const int& told)
    {
        QEventLoop loop;
        QTimer poke; // the loop looks at `told` after each event
        QObject::connect(&poke, &QTimer::timeout, &loop, [&] {
            if (told > 0)
                loop.quit();
        });
        poke.start(1);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit); // a failure, not a measure
        loop.exec();
    }

    int argc = 1;
    char name[8] = "tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST_F(StopSignalsTest, EachStopSignalIsNotedAndToldOnceWithTheFirstOnesExitStatus)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        int told = 0;
        console::StopSignals stop([&] { ++told; });
        EXPECT_FALSE(stop.Stopped());
        EXPECT_EQ(stop.Signal(), 0);
        std::raise(signal);
        EXPECT_TRUE(stop.Stopped()) << "noted at once, before the event loop runs";
        EXPECT_EQ(told, 0) << "told in the event loop, not in the handler";
        std::raise(SIGINT); // a second one right after the first
        std::raise(signal);
        WaitUntilTold(told);
        QCoreApplication::processEvents();
        EXPECT_EQ(told, 1);
        EXPECT_EQ(stop.Signal(), signal);
        EXPECT_EQ(stop.ExitStatus(), 128 + signal);
    }
}

std::atomic<int> previousHandlerRan{0};
extern "C" void PreviousHandler(int signal)
{
    previousHandlerRan = signal;
}

TEST_F(StopSignalsTest, ThePreviousHandlersComeBackAndANewWatcherStartsAfresh)
{
    std::signal(SIGTERM, PreviousHandler);
    {
        console::StopSignals stop;
        std::raise(SIGTERM);
        EXPECT_EQ(previousHandlerRan, 0);
    }
    std::raise(SIGTERM);
    EXPECT_EQ(previousHandlerRan, SIGTERM);
    console::StopSignals again;
    EXPECT_FALSE(again.Stopped());
    std::signal(SIGTERM, SIG_DFL);
}

TEST_F(StopSignalsTest, ABlockingReadReturnsWhenASignalArrives)
{
    console::StopSignals stop;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::atomic<bool> returned = false;
    const pthread_t reader = pthread_self();
    // The signal may come before the read has begun; it is sent again until the read returns.
    std::thread sender([&] {
        while (!returned) {
            pthread_kill(reader, SIGHUP);
            std::this_thread::yield();
        }
    });
    char byte = 0;
    const auto got = ::read(ends[0], &byte, 1);
    const int error = errno;
    returned = true;
    sender.join();
    EXPECT_EQ(got, -1);
    EXPECT_EQ(error, EINTR);
    EXPECT_EQ(stop.Signal(), SIGHUP);
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace
