#pragma once
// Points every settings store of the process at a fresh temporary folder while it lives: the test
// main holds one for the whole run, so no test reads or writes the user's own settings, and a test
// that looks at the stored files takes one of its own.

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
    bool isValid() const { return dir_.isValid(); }
    QString userDir() const { return dir_.filePath(QStringLiteral("user")); }
    // A program's per-user store, as a file.
    QString iniFile(const QString& maker, const QString& product) const
    {
        return userDir() + u'/' + maker + u'/' + product + QStringLiteral(".ini");
    }
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};
