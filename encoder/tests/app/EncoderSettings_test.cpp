#include "app/EncoderSettings.h"
#include "app/OutputNaming.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

TEST(OutputNamingTest, FollowsTheMainDialogsRule)
{
    struct Case {
        const char* input;
        const char* conversionDir;
        const char* raw;
        const char* wave;
    };
    const Case cases[] = {
        {"/a/b.wav", "", "/a/b.mp3", "/a/b Layer-3.wav"},
        {"/a/b.WAV", "", "/a/b.mp3", "/a/b Layer-3.WAV"},
        {"/a/b.Wav", "", "/a/b.mp3", "/a/b Layer-3.Wav"},
        {"/a/b.snd", "", "/a/b.snd.mp3", "/a/b.snd Layer-3.wav"},
        {"/a.d/b", "", "/a.d/b.mp3", "/a.d/b Layer-3.wav"},
        {"b.wav", "", "b.mp3", "b Layer-3.wav"},
        {"/a/b.wav", "/out", "/out/b.mp3", "/out/b.wav"},
        {"/a/b.WAV", "/out/", "/out/b.mp3", "/out/b.wav"},
        {"/a/b.c.wav", "/out", "/out/b.c.mp3", "/out/b.c.wav"},
        {"/a.d/b", "/out", "/out/b.mp3", "/out/b.wav"},
    };
    for (const Case& c : cases) {
        const QString input = QString::fromUtf8(c.input);
        const QString dir = QString::fromUtf8(c.conversionDir);
        EXPECT_EQ(DefaultOutputName(input, dir, false), QString::fromUtf8(c.raw)) << c.input << " in '" << c.conversionDir << "'";
        EXPECT_EQ(DefaultOutputName(input, dir, true), QString::fromUtf8(c.wave)) << c.input << " in '" << c.conversionDir << "'";
    }
}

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
    // Nothing is stored under this name yet, so both flags come from the defaults.
    EncoderSettings settings = EncoderSettings::Load(QStringLiteral("orvello-first"));
    EXPECT_EQ(settings.writeWaves, 1);
    EXPECT_EQ(settings.ringTheBell, 1);
    EXPECT_TRUE(settings.conversionDir.isEmpty());
    settings.Save(QStringLiteral("orvello-first"));

    QSettings ini = store(QStringLiteral("orvello-first"));
    EXPECT_EQ(ini.value(QStringLiteral("Settings/Ring The Bell")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("Settings/Write WAVs")).toInt(), 1);
    // An empty folder leaves no key at all, rather than an empty value.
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

    // Saving an empty folder leaves the stored one alone, so a folder once set can be replaced but
    // not removed this way.
    loaded.conversionDir.clear();
    loaded.Save(QStringLiteral("orvello-stored"));
    EXPECT_EQ(EncoderSettings::Load(QStringLiteral("orvello-stored")).conversionDir, QStringLiteral("/music/out"));
}

} // namespace
