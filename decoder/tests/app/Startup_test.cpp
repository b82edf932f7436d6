#include "app/Startup.h"
#include "desktop/BriskoApplication.h"
#include "desktop/CommandRunner.h"
#include "desktop/Forms.h"
#include "forms/About.h"
#include "forms/ConvProc.h"
#include "forms/MP3Player.h"
#include "forms/MsgDisp.h"
#include "forms/OverwriteConfirm.h"
#include "forms/briskomain.h"
#include "forms/config.h"
#include "forms/widgets/FormScale.h"
#include "reader/Kelpie.h"
#include "settings/BriskoComm.h"
#include "testing/Recorders.h"
#include "testing/TempSettings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(Startup, CreatesTheSevenWindowsInOrderWithTitleAndHelpFile)
{
    TempSettings env;
    auto forms = StartBrisko();
    EXPECT_EQ(Application::Title(), QStringLiteral("Brisko"));
    EXPECT_EQ(Application::HelpFile(), QStringLiteral("BRISKO.html"));
    EXPECT_FALSE(QApplication::windowIcon().isNull());

    ASSERT_NE(MainForm, nullptr);
    const std::vector<QDialog*> dialogs = {ConvForm, DispForm, PlayerForm, ConfigForm, ConfirmOvwrtForm, AboutForm};
    std::vector<QDialog*> created;
    // Qt lists children in the order they were added, so the filtered list gives the creation
    // order of the dialogs. Children that aren't dialogs are passed over.
    for (QObject* child : MainForm->children())
        if (auto* dialog = qobject_cast<QDialog*>(child))
            created.push_back(dialog);
    EXPECT_EQ(created, dialogs);
    const std::vector<QString> captions = {
        "Brisko", "Message", "Brisko", "Configuration", "Confirm overwrite existing file(s)", "About"};
    for (size_t i = 0; i < dialogs.size(); ++i)
        EXPECT_EQ(dialogs[i]->windowTitle(), captions[i]);

    EXPECT_EQ(MainForm->size(), Scaled(QSize(500, 372))); // the design size, for the font in use
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel of tolerance covers the rounding of the centre when sizes are odd or even.
    EXPECT_LE(std::abs(MainForm->geometry().center().x() - screen.center().x()), 1);
    EXPECT_EQ(Config, nullptr) << "the settings come with the first show";

    forms.reset();
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(AboutForm, nullptr);
}

TEST(Startup, TheReadersScansLetTheWindowsProcessPendingEvents)
{
    TempSettings env;
    auto forms = StartBrisko();
    // A megabyte without MPEG audio, scanned after a while in which no events were processed.
    QFile silence(env.tempPath(QStringLiteral("silence.mp3")));
    ASSERT_TRUE(silence.open(QIODevice::WriteOnly));
    silence.write(QByteArray(1 << 20, '\0'));
    silence.close();
    QThread::msleep(100);
    bool processed = false;
    // A queued call runs only when events are processed. The test never does that itself, so the
    // flag can be set only from inside the scan that SetFileName makes.
    QMetaObject::invokeMethod(
        MainForm, [&] { processed = true; }, Qt::QueuedConnection);
    TMPEGAudio reader;
    reader.SetFileName(silence.fileName());
    EXPECT_TRUE(processed);
    // The hook is global and would otherwise stay in force for readers used by later tests.
    SetDispatchPendingMessagesHook({});
}

TEST(RunCommand, AnUncaughtErrorEndsTheCommandShowsItsTextAndTheProgramGoesOn)
{
    MessageBoxRecorder boxes;
    QAction failing;
    QAction working;
    bool finished = false;
    int worked = 0;
    BindCommand(&failing, [&] {
        // The line after the throw is there to show that nothing of the command runs past the
        // error.
        throw std::runtime_error("Cannot open file /music/list.m3u");
        finished = true;
    });
    BindCommand(&working, [&] { ++worked; });

    failing.trigger();
    working.trigger();
    // An int carries no message text, so the box needs a text from elsewhere; below it is only
    // required not to be empty.
    RunCommand([] { throw 42; });

    EXPECT_FALSE(finished);
    EXPECT_EQ(worked, 1);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cannot open file /music/list.m3u"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Error);
    EXPECT_EQ(boxes.shown[1].caption, QStringLiteral("Error"));
    EXPECT_FALSE(boxes.shown[1].text.isEmpty());
}

} // namespace
