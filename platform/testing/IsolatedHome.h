#pragma once
// A home of its own for a program that a test starts: a temporary folder, gone with the object,
// given to the program as HOME and (its "config" folder) XDG_CONFIG_HOME, so that nothing the
// program stores reaches the user's files or another test's.

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class IsolatedHome : public QTemporaryDir {
public:
    // The test's own environment with the home and the config folder here.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), filePath(QStringLiteral("config")));
        return environment;
    }
};
