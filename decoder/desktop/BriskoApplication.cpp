#include "desktop/BriskoApplication.h"

#include "shell/Shell.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QFileInfo>

namespace Application {
namespace {

QString& StoredHelpFile()
{
    static QString path;
    return path;
}

// Sections of the guide by context number.
QString HelpAnchor(int context)
{
    switch (context) {
    case 1: return QStringLiteral("configuration");
    default: return {};
    }
}

} // namespace

void SetTitle(const QString& title)
{
    QCoreApplication::setApplicationName(title);
}

QString Title()
{
    return QCoreApplication::applicationName();
}

void SetHelpFile(const QString& path)
{
    StoredHelpFile() = path;
}

QString HelpFile()
{
    return StoredHelpFile();
}

void HelpCommand(int command, int data)
{
    const QString file = HelpFile();
    if (!QFileInfo(file).isFile()) {
        msgbox::show(QApplication::activeWindow(), QStringLiteral("Cannot find the help file %1.").arg(file),
                     QStringLiteral("Help"), msgbox::Icon::Warning);
        return;
    }
    shell::openHelp(QFileInfo(file).absoluteFilePath(), command == HELP_CONTEXT ? HelpAnchor(data) : QString());
}

} // namespace Application
