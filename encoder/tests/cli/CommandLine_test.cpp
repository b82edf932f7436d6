// The orvello executable's command line, run as a separate process with its own settings folder.

#include "engine/StringTable.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("HOME"), dir.path());
    }

    ToolResult orvello(const QStringList& arguments) const
    {
        return runTool(QStringLiteral(ORVELLO_EXE), arguments, environment);
    }

    // A value in the child's settings store of `product` under Quenby.
    void store(const QString& product, const QString& key, const QVariant& value) const
    {
        QSettings ini(dir.filePath(QStringLiteral("config/Quenby/%1.ini").arg(product)), QSettings::IniFormat);
        ini.setValue(key, value);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

struct Listed {
    int index;
    unsigned byteRate;
    QString description;
    QString marks;
};

std::vector<Listed> listing(const QByteArray& out)
{
    static const QRegularExpression line(QStringLiteral(R"(^\s*(\d+)\s+(\d+)\s+(.*?)((?:\s+\[\w+\])*)$)"));
    std::vector<Listed> rows;
    for (const QString& text : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
        const auto match = line.match(text);
        EXPECT_TRUE(match.hasMatch()) << text.toStdString();
        rows.push_back({match.captured(1).toInt(), match.captured(2).toUInt(), match.captured(3), match.captured(4).simplified()});
    }
    return rows;
}

TEST_F(CommandLineTest, ListsTheOfferedFormatsWithThePresetsMarked)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.2);
    const auto result = orvello({QStringLiteral("--formats"), input});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const auto rows = listing(result.out);
    ASSERT_EQ(rows.size(), 36u);
    std::map<QString, QString> marked;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].index, int(i));
        EXPECT_TRUE(rows[i].description.startsWith(QString::number(rows[i].byteRate / 125) + QStringLiteral(" kBit/s")));
        for (const QString& mark : rows[i].marks.split(u' ', Qt::SkipEmptyParts))
            marked[mark] = rows[i].description;
    }
    EXPECT_EQ(marked[QStringLiteral("[lowest]")], QStringLiteral("8 kBit/s, 8,000 Hz, Mono"));
    EXPECT_EQ(marked[QStringLiteral("[modem]")], QStringLiteral("24 kBit/s, 8,000 Hz, Stereo"));
    EXPECT_EQ(marked[QStringLiteral("[isdn]")], QStringLiteral("112 kBit/s, 44,100 Hz, Mono"));
    EXPECT_EQ(marked.size(), 3u);
}

TEST_F(CommandLineTest, LowerCodecEditionsOfferNoIsdnPreset)
{
    store(QStringLiteral("Layer-3 Codec"), QStringLiteral("Settings/Edition"), 1);
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.2);
    const auto list = orvello({QStringLiteral("--formats"), input});
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_FALSE(list.out.contains("[isdn]"));
    const auto run = orvello({QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("isdn")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("ISDN")) << run.err.toStdString();
}

TEST_F(CommandLineTest, EncodesWithTheMainDialogsDefaults)
{
    const QString input = makeWave(dir, QStringLiteral("Song.WAV"), 44100, 2, 16, 1);
    const auto result = orvello({QStringLiteral("--encode"), input});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("100%")) << result.err.toStdString();
    const QString output = path(QStringLiteral("Song Layer-3.WAV"));
    ASSERT_TRUE(parseRiffOutput(readAll(output))) << "\"Write WAVs\" is 1 when not stored";
    const auto decoded = decodeWithFfmpeg(output);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rate, 8000) << "the modem preset";
    EXPECT_EQ(decoded->channels, 2);
}

TEST_F(CommandLineTest, StoredSettingsChooseTheFormAndFolderAndOptionsOverrule)
{
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("out"))));
    store(QStringLiteral("orvello"), QStringLiteral("Settings/Write WAVs"), 0);
    store(QStringLiteral("orvello"), QStringLiteral("Settings/Conversion Dir"), path(QStringLiteral("out")));
    const QString input = makeWave(dir, QStringLiteral("b.wav"), 22050, 1, 16, 1);

    ASSERT_EQ(orvello({QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("lowest")}).exitCode, 0);
    const QString raw = path(QStringLiteral("out/b.mp3"));
    ASSERT_TRUE(QFileInfo::exists(raw));
    EXPECT_NE(readAll(raw).left(4), QByteArray("RIFF"));
    EXPECT_EQ(decodeWithMpg123(raw)->rate, 8000);

    const auto wave = orvello({QStringLiteral("--encode"), input, QStringLiteral("--wav"), QStringLiteral("--preset"),
                               QStringLiteral("isdn")});
    ASSERT_EQ(wave.exitCode, 0) << wave.err.toStdString();
    EXPECT_TRUE(parseRiffOutput(readAll(path(QStringLiteral("out/b.wav")))));

    const QString named = path(QStringLiteral("named.mp3"));
    ASSERT_EQ(orvello({QStringLiteral("--encode"), input, QStringLiteral("--format"), QStringLiteral("0"),
                       QStringLiteral("--output"), named})
                  .exitCode,
              0);
    EXPECT_TRUE(QFileInfo::exists(named));
}

TEST_F(CommandLineTest, ADefaultNameNeverReplacesAnExistingFileUnasked)
{
    // The user's original MP3 beside the wave file made from it.
    const QString input = makeWave(dir, QStringLiteral("song.WAV"), 22050, 1, 16, 1);
    const QString original = path(QStringLiteral("song.mp3"));
    writeAll(original, "the original");

    const auto refused = orvello({QStringLiteral("--encode"), input, QStringLiteral("--raw")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains((original + QStringLiteral(" exists and is kept; name it with --output or give "
                                                                "--overwrite to replace it."))
                                         .toUtf8()))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("encoding")) << "nothing is encoded";
    EXPECT_EQ(readAll(original), "the original");

    for (const QStringList& asked : {QStringList{QStringLiteral("--overwrite")}, QStringList{QStringLiteral("--output"), original}}) {
        writeAll(original, "the original");
        const auto replaced = orvello(QStringList{QStringLiteral("--encode"), input, QStringLiteral("--raw")} + asked);
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
        ASSERT_TRUE(decodeWithMpg123(original)) << asked.join(u' ').toStdString();
    }
}

TEST_F(CommandLineTest, BadUsageEndsWithStatus2AndTheUsage)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.2);
    const std::vector<QStringList> cases = {
        {},
        {input},
        {QStringLiteral("--formats")},
        {QStringLiteral("--bogus")},
        {QStringLiteral("--formats"), input, QStringLiteral("--encode"), input},
        {QStringLiteral("--formats"), input, QStringLiteral("--raw")},
        {QStringLiteral("--encode"), input, QStringLiteral("extra")},
        {QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("fast")},
        {QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("modem"), QStringLiteral("--format"), QStringLiteral("1")},
        {QStringLiteral("--encode"), input, QStringLiteral("--raw"), QStringLiteral("--wav")},
        {QStringLiteral("--encode"), input, QStringLiteral("--format"), QStringLiteral("x")},
        {QStringLiteral("--encode"), input, QStringLiteral("--format"), QStringLiteral("36")},
        {QStringLiteral("--encode"), input, QStringLiteral("--output"), QString()},
    };
    for (const QStringList& arguments : cases) {
        const auto result = orvello(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.contains("Usage:") || result.err.contains("--formats lists"))
            << arguments.join(u' ').toStdString() << ": " << result.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a Layer-3.wav"))));
    const auto help = orvello({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Usage:"));
}

TEST_F(CommandLineTest, FailuresEndWithStatus1AndTheirMessage)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.5);
    writeAll(path(QStringLiteral("corrupt.wav")), "RIFF....AVI ");
    writeAll(path(QStringLiteral("96k.wav")), riffFile("WAVE", {{"fmt ", pcmFmt(96000, 2, 16)}, {"data", QByteArray(64, '\0')}}));
    struct Case {
        QStringList arguments;
        int message;
    };
    const Case cases[] = {
        {{QStringLiteral("--encode"), path(QStringLiteral("missing.wav"))}, IdsInputNotOpened},
        {{QStringLiteral("--formats"), path(QStringLiteral("corrupt.wav"))}, IdsCorruptInput},
        {{QStringLiteral("--encode"), input, QStringLiteral("--output"), path(QStringLiteral("no/such/dir.mp3"))}, IdsOutputNotOpened},
        {{QStringLiteral("--encode"), input, QStringLiteral("--output"), input}, IdsOutputIsInput},
        {{QStringLiteral("--encode"), path(QStringLiteral("96k.wav"))}, IdsNoFormats},
        {{QStringLiteral("--formats"), path(QStringLiteral("96k.wav"))}, IdsNoFormats},
        {{QStringLiteral("--encode"), input, QStringLiteral("--output"), QStringLiteral("/dev/full")}, IdsOutputIncomplete},
    };
    for (const Case& c : cases) {
        const auto result = orvello(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments.join(u' ').toStdString();
        const QString text = StringTableText(c.message).split(u'\n').first();
        EXPECT_TRUE(QString::fromUtf8(result.err).contains(QStringLiteral("orvello: ") + text))
            << c.arguments.join(u' ').toStdString() << ": " << result.err.toStdString();
    }
}

TEST_F(CommandLineTest, CtrlCCancelsAndLeavesAValidShorterFile)
{
    const QString input = makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, 120, {QStringLiteral("pinknoise")});
    const QString output = path(QStringLiteral("long.out.wav"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ORVELLO_EXE), {QStringLiteral("--encode"), input, QStringLiteral("--format"),
                                                QStringLiteral("23"), QStringLiteral("--output"), output});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray err;
    while (!err.contains("2%") && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        err += process.readAllStandardError();
    }
    ASSERT_EQ(process.state(), QProcess::Running) << err.toStdString();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    err += process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(err.contains("cancelled")) << err.toStdString();

    const QByteArray file = readAll(output);
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_GT(riff->dataSize, 0u);
    EXPECT_LT(riff->dataSize, 120u * 16000 / 2);
    const auto decoded = decodeWithMpg123(output);
    ASSERT_TRUE(decoded);
    EXPECT_LT(decoded->frames(), 60u * 44100);
}

TEST_F(CommandLineTest, AFileSizeLimitIsAnIncompleteOutputThatLeavesTheOldFileAsItWas)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 10, {QStringLiteral("pinknoise")});
    const QString output = path(QStringLiteral("a.out.wav"));
    const QByteArray old(100000, 'o'); // larger than the limit: it was there before
    writeAll(output, old);
    constexpr rlim_t Limit = 64 * 1024;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] {
        const rlimit limit{Limit, Limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
    });
    process.start(QStringLiteral(ORVELLO_EXE), {QStringLiteral("--encode"), input, QStringLiteral("--format"),
                                                QStringLiteral("23"), QStringLiteral("--output"), output});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "no SIGXFSZ";
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(err.contains(StringTableText(IdsOutputIncomplete).toUtf8())) << err.toStdString();
    EXPECT_EQ(readAll(output), old) << "the old file is gone";
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList()) << "a temporary file is left";
}

} // namespace
