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

struct NoDisplayCase {
    const char* what;
    const char* variable; // set in the environment without a display, with `value`
    const char* value;
    QStringList named;    // in the one line
};

TEST_F(ProgramStartTest, WithoutADisplayTheWindowSaysSoInOneLineAndExitsWith1)
{
    const QString mp3 = files.mp3("a.mp3");
    const NoDisplayCase cases[] = {
        {"none set", nullptr, nullptr, {"DISPLAY", "WAYLAND_DISPLAY"}},
        // No server answers there: the toolkit would abort.
        {"a display that isn't there", "DISPLAY", ":7919", {"DISPLAY=:7919"}},
        {"a platform named without its display", "QT_QPA_PLATFORM", "xcb", {"QT_QPA_PLATFORM=xcb"}},
    };
    for (const NoDisplayCase& c : cases)
        for (const QStringList& arguments : {QStringList{}, QStringList{mp3}, QStringList{"--", mp3}}) {
            QProcessEnvironment environment = noDisplay;
            if (c.variable)
                environment.insert(c.variable, c.value);
            const ToolResult run = runTool(Brisko(), arguments, environment);
            const QString err = QString::fromLocal8Bit(run.err);
            EXPECT_EQ(run.exitCode, 1) << c.what << ": " << err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << c.what;
            EXPECT_EQ(err.count('\n'), 1) << c.what << ": " << err.toStdString();
            EXPECT_TRUE(err.endsWith('\n')) << c.what;
            for (const QString& named : c.named + QStringList{"brisko --info", "brisko --convert"})
                EXPECT_TRUE(err.contains(named)) << c.what << ": " << named.toStdString() << " in " << err.toStdString();
        }
}

TEST_F(ProgramStartTest, CommandLinesLoadNoGuiLibrary)
{
    const QString mp3 = files.mp3("a.mp3");
    const QStringList runs[] = {{"--info", mp3},
                                {"--info", "--json", mp3},
                                {"--convert", "--output-folder", files.path("out"), mp3}, // the decoding library too
                                {"--help"},
                                {"--version"}};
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
