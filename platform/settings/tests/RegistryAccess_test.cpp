/*
 * Checks the INI side of the key access against a temporary folder that stands in for the user's
 * settings folder. Some tests look at the file with a plain QSettings object or create it that
 * way, so that the layout is checked independently of the class. Others write and read through the
 * class alone, closing the key in between.
 */
#include "settings/RegistryAccess.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RegistryAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // setPath() applies to QSettings objects made afterwards, so it has to run before a test
        // opens its first key.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    // QSettings builds the file name as <organisation>/<application>.ini below the user path.
    QString iniPath() const { return dir.filePath(QStringLiteral("Maker Co/Product.ini")); }
    QTemporaryDir dir;
};

TEST_F(RegistryAccessTest, WritesOneFilePerMakerAndProductWithTheSectionAsGroup)
{
    RegistryAccess reg;
    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Maker Co\\Product\\1.1"), true));
    reg.writeInteger(QStringLiteral("Flag"), 1);
    reg.writeString(QStringLiteral("Folder"), QStringLiteral("C:\\My Music\\"));
    // Closing syncs the writes, so the file is complete before it is opened below.
    reg.closeKey();

    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("1.1/Flag")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("1.1/Folder")).toString(), QStringLiteral("C:\\My Music\\"));
}

TEST_F(RegistryAccessTest, MissingKeyDoesNotOpenWithoutCreate)
{
    RegistryAccess reg;
    EXPECT_FALSE(reg.openKey(QStringLiteral("SOFTWARE\\Maker Co\\Product\\1.1"), false));
    EXPECT_FALSE(reg.readInteger(QStringLiteral("Flag")).has_value());
    // The refused open must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(RegistryAccessTest, ReadsBackTypedValuesAndReportsAbsentOnes)
{
    {
        // The inner scope destroys this object, and its destructor closes the key and so stores
        // both values.
        RegistryAccess reg;
        ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Maker Co\\Product\\1.1"), true));
        reg.writeInteger(QStringLiteral("Number"), -5);
        // The leading zero would be lost if the text were turned into a number on the way.
        reg.writeString(QStringLiteral("Text"), QStringLiteral("0123"));
    }
    RegistryAccess reg;
    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Maker Co\\Product\\1.1"), false));
    EXPECT_EQ(reg.readInteger(QStringLiteral("Number")), -5);
    EXPECT_EQ(reg.readString(QStringLiteral("Text")), QStringLiteral("0123"));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("Other")));
    EXPECT_FALSE(reg.readString(QStringLiteral("Other")).has_value());
}

TEST_F(RegistryAccessTest, SystemWideValuesDoNotShowThroughTheUsersKey)
{
    QTemporaryDir systemDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemDir.path());
    {
        // Its own scope makes sure that the system-wide value is written before the user's key is
        // opened.
        QSettings system(systemDir.filePath(QStringLiteral("Maker Co/Product.ini")), QSettings::IniFormat);
        system.setValue(QStringLiteral("1.1/Flag"), 1);
    }
    RegistryAccess reg;
    // With fallbacks on, the system-wide Flag would count as a value of this key and the open
    // would succeed.
    EXPECT_FALSE(reg.openKey(QStringLiteral("SOFTWARE\\Maker Co\\Product\\1.1"), false));
    ASSERT_TRUE(reg.openKey(QStringLiteral("SOFTWARE\\Maker Co\\Product\\1.1"), true));
    EXPECT_FALSE(reg.valueExists(QStringLiteral("Flag")));
}

TEST_F(RegistryAccessTest, UnwritableStoreLosesWritesSilently)
{
    // A plain file where the maker's folder should be: no one, root included, can create the store.
    QFile blocker(dir.filePath(QStringLiteral("Maker Co")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    RegistryAccess reg;
    EXPECT_FALSE(reg.openKey(QStringLiteral("SOFTWARE\\Maker Co\\Product\\1.1"), true));
    reg.writeInteger(QStringLiteral("Flag"), 1); // no key open: a no-op
    // The blocking file is still there and still empty, so nothing was written in its place.
    EXPECT_EQ(QFileInfo(blocker.fileName()).size(), 0);
}

} // namespace
