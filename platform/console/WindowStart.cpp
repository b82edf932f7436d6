#include "console/WindowStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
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

int RunWindowModule(const char* module, const char* entry, int& argc, char** argv)
{
    // QLibrary adds the system's prefix and suffix to the name ("lib", ".so").
    QLibrary library(QDir(ProgramFolder(argv[0])).filePath(QString::fromUtf8(module)));
    // The windows' code stays mapped until the process ends: Qt's exit-time clean-up may still call it.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    using Entry = int (*)(int&, char**);
    const auto run = reinterpret_cast<Entry>(library.resolve(entry));
    if (!run) {
        const QString program = QFileInfo(QFile::decodeName(argv[0])).fileName();
        std::fprintf(stderr, "%s: cannot open a window: %s\n", qPrintable(program), qPrintable(library.errorString()));
        return 1;
    }
    return run(argc, argv);
}

} // namespace console
