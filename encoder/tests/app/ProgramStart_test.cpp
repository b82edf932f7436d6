// The program as started from a shell: the main dialog needs a display and says so when there is
// none; the command line runs on Qt Core alone, without loading a GUI library.
#include "testing/ProgramStart.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Orvello = QStringLiteral(ORVELLO_EXE);

class ProgramStartTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QProcessEnvironment noDisplay = environmentWithoutDisplay(dir.filePath("home"));
};

TEST_F(ProgramStartTest, WithoutADisplayTheDialogSaysSoInOneLineAndExitsWith1)
{
    const QString input = makeWave(dir, "a.wav", 44100, 2, 16, 0.2);
    QProcessEnvironment unanswered = noDisplay; // a Wayland display that no compositor serves
    unanswered.insert("WAYLAND_DISPLAY", "wayland-7919");
    const struct {
        QProcessEnvironment environment;
        QStringList named;
    } cases[] = {{noDisplay, {"DISPLAY", "WAYLAND_DISPLAY"}}, {unanswered, {"WAYLAND_DISPLAY=wayland-7919"}}};
    for (const auto& c : cases)
        for (const QStringList& arguments : {QStringList{}, QStringList{input}}) {
            const ToolResult run = runTool(Orvello, arguments, c.environment);
            const QString err = QString::fromLocal8Bit(run.err);
            EXPECT_EQ(run.exitCode, 1) << err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
            for (const QString& named : c.named + QStringList{"orvello --formats", "orvello --encode"})
                EXPECT_TRUE(err.contains(named)) << named.toStdString() << " in " << err.toStdString();
        }
}

TEST_F(ProgramStartTest, TheCommandLineLoadsNoGuiLibrary)
{
    const QString input = makeWave(dir, "a.wav", 44100, 2, 16, 0.2);
    const QStringList runs[] = {
        {"--formats", input}, {"--encode", input, "--output", dir.filePath("a.mp3")}, {"--help"}};
    for (const QStringList& arguments : runs)
        expectNoGuiLibrary(Orvello, arguments, noDisplay);
}

TEST_F(ProgramStartTest, ANamedPlatformOpensTheDialogFromItsModule)
{
    QProcessEnvironment offscreen = noDisplay;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    EXPECT_TRUE(loadsLibrary(Orvello, {}, offscreen, "libqoffscreen.so"));
}

} // namespace
