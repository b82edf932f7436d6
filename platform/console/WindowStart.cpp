#include "console/WindowStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace console {

namespace {

bool IsSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

bool PlatformArgument(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

// The folder of the running program, links resolved, as Qt gives it once an application exists.
QString ProgramFolder(const char* argv0)
{
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self.isEmpty() ? QFile::decodeName(argv0) : self).canonicalPath();
}

int SayNoWindow(const WindowProgram& program, const QString& why)
{
    std::fprintf(stderr, "%s: cannot open %s: %s; %s need none\n", program.name, program.window, qPrintable(why),
                 program.commandLines);
    std::fflush(stderr);
    return 1;
}

// The program whose display the toolkit is opening, and the handler of messages before it.
const WindowProgram* opening = nullptr;
QtMessageHandler before = nullptr;

QString DisplayNamed()
{
    if (IsSet("DISPLAY"))
        return QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY");
    if (IsSet("WAYLAND_DISPLAY"))
        return QStringLiteral("WAYLAND_DISPLAY=") + qEnvironmentVariable("WAYLAND_DISPLAY");
    return QStringLiteral("QT_QPA_PLATFORM=") + qEnvironmentVariable("QT_QPA_PLATFORM");
}

void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        std::_Exit(SayNoWindow(*opening, QStringLiteral("the display could not be opened (%1)").arg(DisplayNamed())));
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0)
        return;
    if (before)
        before(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

std::optional<QString> MissingDisplay(int argc, const char* const* argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (IsSet("QT_QPA_PLATFORM") || PlatformArgument(argc, argv) || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    return QStringLiteral("no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return std::nullopt;
#endif
}

int RunWindowModule(const WindowProgram& program, const char* module, const char* entry, int& argc, char** argv)
{
    if (const std::optional<QString> missing = MissingDisplay(argc, argv))
        return SayNoWindow(program, *missing);
    // QLibrary adds the system's prefix and suffix to the name ("lib", ".so").
    QLibrary library(QDir(ProgramFolder(argv[0])).filePath(QString::fromUtf8(module)));
    // The windows' code stays mapped until the process ends: Qt's exit-time clean-up may still call it.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto run = reinterpret_cast<WindowEntry>(library.resolve(entry));
    if (!run)
        return SayNoWindow(program, library.errorString());
    return run(argc, argv, program);
}

DisplayOpening::DisplayOpening(const WindowProgram& program)
{
    opening = &program;
    before = qInstallMessageHandler(WhileOpening);
}

DisplayOpening::~DisplayOpening()
{
    qInstallMessageHandler(before);
    opening = nullptr;
    before = nullptr;
}

} // namespace console
