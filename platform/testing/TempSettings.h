#pragma once
// Points every settings store of the process at a fresh temporary folder for one test.

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TempSettings {
public:
    TempSettings()
    {
        EXPECT_TRUE(dir_.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("user")));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir_.filePath(QStringLiteral("system")));
    }
    QString userDir() const { return dir_.filePath(QStringLiteral("user")); }
    // Brisko's store, as a file.
    QString briskoIni() const { return userDir() + QStringLiteral("/Tarvane Computing/Brisko.ini"); }
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
