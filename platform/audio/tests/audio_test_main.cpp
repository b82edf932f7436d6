// GoogleTest main for tests that play on or listen to the test sound server: like gui_test_main, a
// QApplication on the offscreen platform, but the process ends without running exit-time
// destructors. Qt Multimedia 6.4 disconnects its PulseAudio context at static destruction (or when
// the library is unloaded) without locking the context's main loop, so a server event arriving
// then (any client starting or ending a stream on the shared server makes one) can abort the
// process inside libpulse after every test has passed.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    int result = 0;
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::fflush(nullptr);
    std::_Exit(result);
}
