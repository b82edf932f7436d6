#include "testing/ProgramStart.h"

#include "testing/MediaFixtures.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// `environment` with the loader's account of the libraries it loads switched on.
QProcessEnvironment withLoaderLog(QProcessEnvironment environment)
{
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    return environment;
}

// The file names ("libQt6Core.so.6") of the libraries that the loader's account says it initialised.
QStringList loadedLibraries(const QByteArray& loaderLog)
{
    // "  1234:	calling init: /lib/x86_64-linux-gnu/libQt6Core.so.6"
    static const QRegularExpression init(QStringLiteral(R"(calling init: (\S+))"));
    QStringList names;
    for (auto match = init.globalMatch(QString::fromLocal8Bit(loaderLog)); match.hasNext();)
        names << QFileInfo(match.next().captured(1)).fileName();
    return names;
}

} // namespace

QProcessEnvironment environmentWithoutDisplay(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return environment;
}

void expectNoGuiLibrary(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    static const QRegularExpression gui(QStringLiteral(R"(^libQt6(Gui|Widgets|Multimedia)\.so)"));
    const ToolResult run = runTool(program, arguments, withLoaderLog(environment));
    const std::string command = arguments.join(u' ').toStdString();
    EXPECT_EQ(run.exitCode, 0) << command;
    const QStringList loaded = loadedLibraries(run.err);
    EXPECT_TRUE(loaded.contains(QStringLiteral("libQt6Core.so.6"))) << "no loader account for " << command;
    EXPECT_EQ(loaded.filter(gui), QStringList()) << command;
}

bool loadsLibrary(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                  const QString& library)
{
    QProcess process;
    process.setProcessEnvironment(withLoaderLog(environment));
    process.setReadChannel(QProcess::StandardError);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return false;
    QByteArray log;
    bool loaded = false;
    while (!loaded && process.state() == QProcess::Running && process.waitForReadyRead(60000)) {
        log += process.readAllStandardError();
        loaded = loadedLibraries(log).contains(library);
    }
    process.kill();
    process.waitForFinished();
    return loaded || loadedLibraries(log + process.readAllStandardError()).contains(library);
}
