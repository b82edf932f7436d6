// `brisko --help`, `--version` and unknown options, run as the program without a display: the
// platform is forced to one that can't start here, so reaching the window would fail.
#include "testing/IsolatedHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

ProgramRun RunBrisko(const QStringList& arguments)
{
    IsolatedHome home;
    QProcessEnvironment environment = home.environment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess brisko;
    brisko.setProcessEnvironment(environment);
    brisko.start(QCoreApplication::applicationDirPath() + "/brisko", arguments);
    EXPECT_TRUE(brisko.waitForFinished(60000));
    ProgramRun run;
    run.status = brisko.exitStatus() == QProcess::NormalExit ? brisko.exitCode() : -1;
    run.out = QString::fromLocal8Bit(brisko.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(brisko.readAllStandardError());
    return run;
}

TEST(ProgramUsage, HelpPrintsTheThreeFormsOnStandardOutput)
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const ProgramRun run = RunBrisko({option});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: brisko [FILE|PLAYLIST...]\n")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("brisko --info [--json] [--] FILE...")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("brisko --convert [OPTION...] [--] FILE|PLAYLIST|FOLDER...")) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

TEST(ProgramUsage, VersionPrintsTheProductAndVersion)
{
    const ProgramRun run = RunBrisko({"--version"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Brisko 1.1\n");
}

TEST(ProgramUsage, AnUnknownOptionGivesTheUsageOnStandardErrorAndStatus2)
{
    // Also after a file, and with the toolkit's own options, whose values are not read as options.
    for (const QStringList& arguments :
         {QStringList{"--frobnicate"}, QStringList{"a.mp3", "-x"}, QStringList{"-style", "-fusion", "--bogus"}}) {
        const ProgramRun run = RunBrisko(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith("brisko: unknown option " + arguments.last() + "\nUsage: brisko"))
            << run.err.toStdString();
    }
}

TEST(ProgramUsage, HelpAfterEndOfOptionsIsAFileName)
{
    // "--" hands "--help" to the window as a file; without a display that start fails.
    const ProgramRun run = RunBrisko({"--", "--help"});
    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(run.out.contains("Usage:"));
}

} // namespace
