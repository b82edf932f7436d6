#include "settings/BriskoComm.h"
#include "settings/ProductInfo.h"
#include "settings/RegSetEx.h"
#include "testing/TempSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Some lookups below spell this group out as the prefix "1.1/", so a change here has to be made
// there too.
const QString Group = QStringLiteral("1.1");

QSettings briskoStore(const TempSettings& env)
{
    // QSettings can be neither copied nor moved. Returning the temporary directly works because it
    // is built in the caller's variable; a named local would not compile.
    return QSettings(env.iniFile(product::MakerName, product::ProductName), QSettings::IniFormat);
}

// Plants values without TConfig's own conversions, so a test can store what Save would not write,
// such as 7 for a flag or text for a number. The QSettings object writes its pending changes when
// it goes out of scope, so the values are in the file when this returns.
void writeRaw(const TempSettings& env, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    QSettings ini(env.iniFile(product::MakerName, product::ProductName), QSettings::IniFormat);
    ini.beginGroup(Group);
    for (const auto& [name, value] : values)
        ini.setValue(QString::fromLatin1(name), value);
}

TEST(RegSetEx, BasePathFollowsTheNamesAndTheCompanyLevel)
{
    TRegSetEx reg;
    reg.SetCompanyName(QStringLiteral("Maker"));
    reg.SetProductName(QStringLiteral("Tool"));
    EXPECT_EQ(reg.BasePath(), QStringLiteral("SOFTWARE\\Maker\\Tool\\"));
    // The company name stays set; only its level leaves the path.
    reg.SetUseCompanyKey(false);
    EXPECT_EQ(reg.BasePath(), QStringLiteral("SOFTWARE\\Tool\\"));
}

TEST(RegSetEx, RootKindKeepsOneAndTwoAndTurnsAnythingElseIntoZero)
{
    TRegSetEx reg;
    EXPECT_EQ(reg.RootKind(), 0);
    // The order matters: 3 comes right after 2, so the expected 0 shows that an unknown kind
    // replaces the earlier one instead of leaving it in place.
    const std::pair<uint8_t, int32_t> cases[] = {{1, 1}, {2, 2}, {3, 0}, {0, 0}, {255, 0}};
    for (const auto& [kind, stored] : cases) {
        reg.SetRootKind(kind);
        // Without the cast a uint8_t would be printed as a character.
        EXPECT_EQ(reg.RootKind(), stored) << int(kind);
    }
}

TEST(RegSetEx, WithoutCreateKeysAMissingKeyIsNotCreated)
{
    TempSettings env;
    TRegSetEx reg;
    reg.SetRootKind(1);
    reg.SetCompanyName(QStringLiteral("Tarvane Computing"));
    reg.SetProductName(QStringLiteral("Brisko"));
    reg.CreateKeys = false;
    reg.WriteInteger(Group, QStringLiteral("NormalizeFactor"), 5);
    EXPECT_FALSE(QFile::exists(env.iniFile(product::MakerName, product::ProductName)));
    // The fallback 42 differs from the 5 written above, so the result tells a dropped write from a
    // stored one.
    EXPECT_EQ(reg.ReadInteger(Group, QStringLiteral("NormalizeFactor"), 42), 42);

    reg.CreateKeys = true;
    reg.WriteInteger(Group, QStringLiteral("NormalizeFactor"), 5);
    reg.CreateKeys = false; // an existing key opens either way
    // This value name is new while its key exists: CreateKeys governs the making of keys, not of
    // values inside them.
    reg.WriteString(Group, QStringLiteral("OutputFolder"), QStringLiteral("/a"));
    EXPECT_EQ(reg.ReadInteger(Group, QStringLiteral("NormalizeFactor"), 42), 5);
    EXPECT_EQ(reg.ReadString(Group, QStringLiteral("OutputFolder"), {}), QStringLiteral("/a"));
}

TEST(TConfig, FirstStartAndCloseWritesExactlyTheElevenDefaults)
{
    TempSettings env;
    {
        // The scope ends the TConfig before the file is examined, as closing the program would.
        TConfig config;
        config.Load();
        config.Save();
    }
    // writableLocation names a music folder whether or not it exists, so the expected defaults
    // need the same fallback to the home folder that TConfig makes.
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!QFileInfo(music).isDir())
        music = QDir::homePath();
    QSettings ini = briskoStore(env);
    EXPECT_EQ(ini.childGroups(), QStringList{Group});
    ini.beginGroup(Group);
    const QStringList expectedNames = {
        "FavoriteBrowsFolder", "LastOpenFolder",   "NormalizeFactor",     "NormalizeVolume",
        "OpenOutputFolder",    "OutputFolder",     "OverwritePrompt",     "PlaySound",
        "PromptCheckOption",   "ShowErrorMessage", "SpecifyOutputFolder",
    };
    QStringList names = ini.childKeys();
    // Sorted so that the comparison doesn't depend on the order in which childKeys returns the
    // names.
    names.sort();
    EXPECT_EQ(names, expectedNames);
    // Compared as text, which pins flags to "0" and "1" rather than "false" and "true". A missing
    // value would also read as an empty text, so for LastOpenFolder it is the list of names above
    // that proves it was stored.
    const std::pair<const char*, QString> values[] = {
        {"SpecifyOutputFolder", "0"},
        {"OpenOutputFolder", "1"},
        {"OutputFolder", music + "/Wave files/"},
        {"FavoriteBrowsFolder", music + "/"},
        {"NormalizeVolume", "0"},
        {"NormalizeFactor", "100"},
        {"OverwritePrompt", "1"},
        {"ShowErrorMessage", "1"},
        {"PlaySound", "0"},
        {"PromptCheckOption", "0"},
        {"LastOpenFolder", ""},
    };
    for (const auto& [name, value] : values)
        EXPECT_EQ(ini.value(QString::fromLatin1(name)).toString(), value) << name;
}

// Points the home folder, and with it the desktop's music folder, at a temporary folder.
class TemporaryHome {
public:
    // The old values are saved by the initialisers, before the body overwrites the variables.
    TemporaryHome()
        : home_(qgetenv("HOME"))
        , config_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", dir_.path().toLocal8Bit());
        // On XDG desktops Qt looks in this folder for user-dirs.dirs, which can put the music
        // folder anywhere. Pointing it at a folder that doesn't exist leaves the default, "Music"
        // under HOME.
        qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toLocal8Bit());
    }
    // The body runs before the members are destroyed, so the variables are put back before dir_
    // removes the temporary folder they point at.
    ~TemporaryHome()
    {
        qputenv("HOME", home_);
        qputenv("XDG_CONFIG_HOME", config_);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray home_;
    QByteArray config_;
};

TEST(TConfig, DefaultFoldersAreInTheMusicFolderOrTheHomeFolderWhereThereIsNone)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the music folder of Windows is not under HOME";
#endif
    TempSettings env;
    TemporaryHome home;
    {
        const TConfig config; // no music folder
        EXPECT_EQ(config.FavoriteBrowsFolder, home.path() + "/");
        EXPECT_EQ(config.OutputFolder, home.path() + "/Wave files/");
        // "Wave files" doesn't exist yet, so the file system could not resolve ".." behind it.
        // cleanPath folds the two away as text and leaves the home folder.
        EXPECT_TRUE(QFileInfo(QDir::cleanPath(config.OutputFolder + "..")).isDir()); // so the dialog can create it
    }
    // The folders are chosen when a TConfig is constructed, so the new folder shows only in an
    // object made after it.
    ASSERT_TRUE(QDir(home.path()).mkdir("Music"));
    const TConfig config;
    EXPECT_EQ(config.FavoriteBrowsFolder, home.path() + "/Music/");
    EXPECT_EQ(config.OutputFolder, home.path() + "/Music/Wave files/");
}

TEST(TConfig, NumbersAreStoredAsNumbersAndTextsAsTexts)
{
    TempSettings env;
    TConfig config;
    config.NormalizeFactor = -5;
    // An ini value with a bare comma reads back as a list of strings. This name would come back
    // damaged if it were not quoted on the way out.
    config.OutputFolder = QStringLiteral("/music/Rock, Pop/Wave files/");
    config.Save();

    // Read as plain bytes, because QSettings would convert the values and hide how they are
    // spelled in the file.
    QFile raw(env.iniFile(product::MakerName, product::ProductName));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray text = raw.readAll();
    // The line breaks on both sides pin the whole line, so quotes or a typed form around the
    // number would fail.
    EXPECT_TRUE(text.contains("\nNormalizeFactor=-5\n")) << text.constData();
    EXPECT_TRUE(text.contains("\nSpecifyOutputFolder=0\n")) << text.constData();

    TConfig back;
    back.Load();
    EXPECT_EQ(back.NormalizeFactor, -5);
    EXPECT_EQ(back.OutputFolder, config.OutputFolder);
}

TEST(TConfig, AFlagStoredAsSevenReadsTrueAndIsWrittenBackAsOne)
{
    TempSettings env;
    writeRaw(env, {{"SpecifyOutputFolder", 7}, {"PlaySound", 7}});
    TConfig config;
    config.Load();
    EXPECT_TRUE(config.SpecifyOutputFolder);
    EXPECT_TRUE(config.PlaySound);
    // Save writes the bool, not the number it was loaded from, so the 7 doesn't survive.
    config.Save();
    QSettings ini = briskoStore(env);
    EXPECT_EQ(ini.value("1.1/SpecifyOutputFolder").toString(), QStringLiteral("1"));
    EXPECT_EQ(ini.value("1.1/PlaySound").toString(), QStringLiteral("1"));
}

TEST(TConfig, LoadTakesStoredValuesAsTheyAreAndKeepsDefaultsForMissingOnes)
{
    TempSettings env;
    writeRaw(env, {{"NormalizeFactor", 250},
                   {"OverwritePrompt", 0},
                   {"LastOpenFolder", "/home/u/mp3/"},
                   {"ShowInfoPanel", 1},
                   {"OpenOutputFolder", "not a number"}});
    TConfig config;
    // Never loaded, it supplies the defaults to compare with; the folders among them depend on the
    // machine.
    const TConfig defaults;
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(config.NormalizeFactor, 250); // loading doesn't clamp
    EXPECT_FALSE(config.OverwritePrompt);
    EXPECT_EQ(config.LastOpenFolder, QStringLiteral("/home/u/mp3/"));
    EXPECT_FALSE(config.ShowInfoPanel);                            // never read
    // The default is true, so a failed conversion taken as 0 would show here.
    EXPECT_EQ(config.OpenOutputFolder, defaults.OpenOutputFolder); // not a number: the default stays
    EXPECT_EQ(config.OutputFolder, defaults.OutputFolder);
    EXPECT_EQ(config.FavoriteBrowsFolder, defaults.FavoriteBrowsFolder);
    EXPECT_EQ(config.ShowErrorMessage, defaults.ShowErrorMessage);
    EXPECT_EQ(config.SpecifyOutputFolder, defaults.SpecifyOutputFolder);
}

TEST(TConfig, ShowInfoPanelIsNeverStored)
{
    TempSettings env;
    TConfig config;
    // Set away from its default of false, so there is something to lose by not storing it.
    config.ShowInfoPanel = true;
    config.Save();
    EXPECT_FALSE(briskoStore(env).contains("1.1/ShowInfoPanel"));
}

TEST(TConfig, AnUnwritableStoreLosesNothingAndReportsNothing)
{
    TempSettings env;
    ASSERT_TRUE(QDir().mkpath(env.userDir()));
    // A plain file where the maker's folder should be: the store can't be created, not even by root.
    QFile blocker(env.userDir() + QStringLiteral("/Tarvane Computing"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("keep");
    blocker.close();
    // Nothing is reported in a box either: the settings don't link the message boxes.

    TConfig config;
    config.PlaySound = true;
    config.OutputFolder = QStringLiteral("/out/");
    EXPECT_TRUE(config.Save());
    EXPECT_TRUE(config.Load());

    EXPECT_TRUE(config.PlaySound);
    EXPECT_EQ(config.OutputFolder, QStringLiteral("/out/"));
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), QByteArray("keep"));
}

TEST(TConfig, AssignCopiesTheTenDialogSettingsOnly)
{
    TConfig source;
    // Each value here differs from its default, so a setting that Assign leaves out shows as the
    // default in the target.
    source.SpecifyOutputFolder = true;
    source.OpenOutputFolder = false;
    source.OutputFolder = QStringLiteral("/o/");
    source.FavoriteBrowsFolder = QStringLiteral("/f/");
    source.NormalizeVolume = true;
    source.NormalizeFactor = 55;
    source.OverwritePrompt = false;
    source.ShowErrorMessage = false;
    source.PlaySound = true;
    source.PromptCheckOption = true;
    source.ShowInfoPanel = true;
    source.LastOpenFolder = QStringLiteral("/last/");

    TConfig target;
    target.Assign(source);
    EXPECT_TRUE(target.SpecifyOutputFolder);
    EXPECT_FALSE(target.OpenOutputFolder);
    EXPECT_EQ(target.OutputFolder, QStringLiteral("/o/"));
    EXPECT_EQ(target.FavoriteBrowsFolder, QStringLiteral("/f/"));
    EXPECT_TRUE(target.NormalizeVolume);
    EXPECT_EQ(target.NormalizeFactor, 55);
    EXPECT_FALSE(target.OverwritePrompt);
    EXPECT_FALSE(target.ShowErrorMessage);
    EXPECT_TRUE(target.PlaySound);
    EXPECT_TRUE(target.PromptCheckOption);
    // These two hold the target's own defaults, not the source's true and "/last/".
    EXPECT_FALSE(target.ShowInfoPanel);
    EXPECT_TRUE(target.LastOpenFolder.isEmpty());
}

} // namespace
