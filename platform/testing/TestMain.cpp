// The one GoogleTest main of every test program: a QApplication on the offscreen platform unless
// told, which does not quit when the last window closes, and settings in a temporary folder, so no
// test reads or writes the user's own.
// The process ends without exit-time destructors: Qt Multimedia 6.4 disconnects its PulseAudio
// context at static destruction without locking the context's main loop, so a server event arriving
// then (any client starting or ending a stream on the shared test server makes one) could abort the
// process inside libpulse after every test has passed.
#include "testing/TempSettings.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    int result = 1;
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        // Tests open and close many windows without an event loop of their own to end.
        QApplication::setQuitOnLastWindowClosed(false);
        ::testing::InitGoogleTest(&argc, argv);
        const TempSettings settings;
        if (settings.isValid())
            result = RUN_ALL_TESTS();
    }
#if defined(__SANITIZE_ADDRESS__)
    // _Exit skips the leak check that a sanitized program makes at exit: make it here.
    if (__lsan_do_recoverable_leak_check() != 0 && result == 0)
        result = 23;
#endif
    std::fflush(nullptr);
    std::_Exit(result);
}
