// The program as started from a shell: the window needs a display and says so when there is none;
// the command lines run on Qt Core alone, without loading a GUI library.
#include "testing/MpegTestFiles.h"
#include "testing/ProgramStart.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

QString Brisko()
{
    return QCoreApplication::applicationDirPath() + "/brisko";
}

class ProgramStartTest : public ::testing::Test {
protected:
    MpegTestFiles files;
    QProcessEnvironment noDisplay = environmentWithoutDisplay(files.folder() + "home");
};

TEST_F(ProgramStartTest, WithoutADisplayTheWindowSaysSoInOneLineAndExitsWith1)
{
    const QString mp3 = files.mp3("a.mp3");
    for (const QStringList& arguments : {QStringList{}, QStringList{mp3}, QStringList{"--", mp3}}) {
        const ToolResult run = runTool(Brisko(), arguments, noDisplay);
        const QString err = QString::fromLocal8Bit(run.err);
        EXPECT_EQ(run.exitCode, 1) << err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.endsWith('\n'));
        for (const char* named : {"DISPLAY", "WAYLAND_DISPLAY", "brisko --info", "brisko --convert"})
            EXPECT_TRUE(err.contains(named)) << named << " in " << err.toStdString();
    }
}

TEST_F(ProgramStartTest, CommandLinesLoadNoGuiLibrary)
{
    const QString mp3 = files.mp3("a.mp3");
    const QStringList runs[] = {{"--info", mp3}, {"--info", "--json", mp3}, {"--help"}, {"--version"}};
    for (const QStringList& arguments : runs)
        expectNoGuiLibrary(Brisko(), arguments, noDisplay);
}

TEST_F(ProgramStartTest, ANamedPlatformOpensTheWindowFromItsModule)
{
    // Offscreen (as the tests run) needs no display; the window's libraries come with the module.
    QProcessEnvironment offscreen = noDisplay;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    EXPECT_TRUE(loadsLibrary(Brisko(), {}, offscreen, "libqoffscreen.so"));
    EXPECT_TRUE(loadsLibrary(Brisko(), {"-platform", "offscreen"}, noDisplay, "libqoffscreen.so"));
}

} // namespace
