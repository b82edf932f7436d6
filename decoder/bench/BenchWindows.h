#pragma once
// What a benchmark that shows Brisko's windows sets up: the offscreen platform unless another one is
// asked for (before the application object is made), and the settings the windows save kept in a
// temporary folder of the benchmark's own, not the user's.

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

inline void ShowWindowsOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

struct OffscreenPlatform {
    OffscreenPlatform() { ShowWindowsOffscreen(); }
};

// The application object, offscreen, with a temporary folder that holds the settings and the
// benchmark's files.
class BenchApplication : private OffscreenPlatform {
public:
    BenchApplication(int& argc, char** argv)
        : application_(argc, argv)
    {
        const QString settings = folder_.filePath(QStringLiteral("settings"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings);
    }

    QString FilePath(const QString& name) const { return folder_.filePath(name); }

private:
    QApplication application_;
    QTemporaryDir folder_;
};
