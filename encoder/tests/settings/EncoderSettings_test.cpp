#include "settings/EncoderSettings.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

class EncoderSettingsTest : public ::testing::Test {
protected:
    // The store as QSettings sees it, in the tests' settings folder.
    static QSettings store(const QString& program)
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quenby"), program);
    }
};

TEST_F(EncoderSettingsTest, FirstStartWritesBothFlagsAndNoFolder)
{
    EncoderSettings settings = EncoderSettings::Load(QStringLiteral("orvello-first"));
    EXPECT_EQ(settings.writeWaves, 1);
    EXPECT_EQ(settings.ringTheBell, 1);
    EXPECT_TRUE(settings.conversionDir.isEmpty());
    settings.Save(QStringLiteral("orvello-first"));

    QSettings ini = store(QStringLiteral("orvello-first"));
    EXPECT_EQ(ini.value(QStringLiteral("Settings/Ring The Bell")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("Settings/Write WAVs")).toInt(), 1);
    EXPECT_FALSE(ini.contains(QStringLiteral("Settings/Conversion Dir")));
}

TEST_F(EncoderSettingsTest, ReadsStoredValuesAndNeverClearsTheFolder)
{
    EncoderSettings stored;
    stored.conversionDir = QStringLiteral("/music/out");
    stored.writeWaves = 0;
    stored.ringTheBell = 0;
    stored.Save(QStringLiteral("orvello-stored"));

    EncoderSettings loaded = EncoderSettings::Load(QStringLiteral("orvello-stored"));
    EXPECT_EQ(loaded.conversionDir, QStringLiteral("/music/out"));
    EXPECT_EQ(loaded.writeWaves, 0);
    EXPECT_EQ(loaded.ringTheBell, 0);

    loaded.conversionDir.clear();
    loaded.Save(QStringLiteral("orvello-stored"));
    EXPECT_EQ(EncoderSettings::Load(QStringLiteral("orvello-stored")).conversionDir, QStringLiteral("/music/out"));
}

} // namespace
