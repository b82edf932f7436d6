// The orvello executable's command line, run as a separate process with its own settings folder.

#include "acm/Layer3Frame.h"
#include "engine/StringTable.h"
#include "files/ReplacingFile.h"
#include "riff/SizeLimit.h"
#include "testing/IsolatedHome.h"
#include "testing/ReadGate.h"
#include "testing/TerminalOutput.h"
#include "testing/WaveCheck.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QtEndian>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("config"))));
    }

    ToolResult orvello(const QStringList& arguments, const QByteArray& input = {}) const
    {
        return runTool(QStringLiteral(ORVELLO_EXE), arguments, environment, input);
    }

    // A value in the child's settings store of `product` under Quenby.
    void store(const QString& product, const QString& key, const QVariant& value) const
    {
        // The value reaches the disk at the latest when `ini` is destroyed at the end of this
        // method, so a child started afterwards reads it.
        QSettings ini(dir.filePath(QStringLiteral("config/Quenby/%1.ini").arg(product)), QSettings::IniFormat);
        ini.setValue(key, value);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    IsolatedHome dir;
    QProcessEnvironment environment = dir.environment();
};

// One row that --formats prints; the rate is in bytes per second, and the marks are the bracketed
// preset names, separated by single spaces.
struct Listed {
    int index;
    unsigned byteRate;
    QString description;
    QString marks;
};

std::vector<Listed> listing(const QByteArray& out)
{
    // The description is matched lazily so that trailing marks fall to the last group. "0 1000 8
    // kBit/s, 8,000 Hz, Mono [lowest]" gives index 0, rate 1000, the text up to "Mono", and
    // "[lowest]".
    static const QRegularExpression line(QStringLiteral(R"(^\s*(\d+)\s+(\d+)\s+(.*?)((?:\s+\[\w+\])*)$)"));
    std::vector<Listed> rows;
    for (const QString& text : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts)) {
        const auto match = line.match(text);
        // A line that doesn't match fails the test but still adds a row of zeros and empty texts,
        // so later rows keep their places.
        EXPECT_TRUE(match.hasMatch()) << text.toStdString();
        rows.push_back(
            {match.captured(1).toInt(), match.captured(2).toUInt(), match.captured(3), match.captured(4).simplified()});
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
        // One kBit/s is 125 bytes per second: a rate of 14000 has to be described as "112 kBit/s".
        EXPECT_TRUE(
            rows[i].description.startsWith(QString::number(rows[i].byteRate / 125) + QStringLiteral(" kBit/s")));
        // One format may carry several marks, so each is filed under its own name.
        for (const QString& mark : rows[i].marks.split(u' ', Qt::SkipEmptyParts))
            marked[mark] = rows[i].description;
    }
    EXPECT_EQ(marked[QStringLiteral("[lowest]")], QStringLiteral("8 kBit/s, 8,000 Hz, Mono"));
    EXPECT_EQ(marked[QStringLiteral("[modem]")], QStringLiteral("24 kBit/s, 8,000 Hz, Stereo"));
    EXPECT_EQ(marked[QStringLiteral("[isdn]")], QStringLiteral("112 kBit/s, 44,100 Hz, Stereo"));
    // Rules out a fourth mark, and also shows that the three lookups above added no missing key:
    // those would have failed their own comparison.
    EXPECT_EQ(marked.size(), 3u);
}

TEST_F(CommandLineTest, LowerCodecEditionsOfferNoIsdnPreset)
{
    // The edition belongs to the codec's settings, not to the program's, hence the other product
    // name.
    store(QStringLiteral("Layer-3 Codec"), QStringLiteral("Settings/Edition"), 1);
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.2);
    const auto list = orvello({QStringLiteral("--formats"), input});
    ASSERT_EQ(list.exitCode, 0);
    EXPECT_FALSE(list.out.contains("[isdn]"));
    const auto run = orvello({QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("isdn")});
    // Status 1 rather than 2: "isdn" is a valid preset name, but this edition has no format for
    // it.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("ISDN")) << run.err.toStdString();
}

TEST_F(CommandLineTest, EncodesWithTheMainDialogsDefaults)
{
    const QString input = makeWave(dir, QStringLiteral("Song.WAV"), 44100, 2, 16, 1);
    const auto result = orvello({QStringLiteral("--encode"), input});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString output = path(QStringLiteral("Song Layer-3.WAV"));
    // Off a terminal: no percentage, and the last line says what was done.
    EXPECT_EQ(QString::fromUtf8(result.err),
              QStringLiteral("orvello: encoding %1 to %2 (24 kBit/s, 8,000 Hz, Stereo, RIFF wave)\n"
                             "orvello: 1 of 1 encoded, 0 failed.\n")
                  .arg(input, output));
    ASSERT_TRUE(parseRiffOutput(readAll(output))) << "\"Write WAVs\" is 1 when not stored";
    const auto decoded = decodeWithFfmpeg(output);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rate, 8000) << "the modem preset";
    EXPECT_EQ(decoded->channels, 2);
}

TEST_F(CommandLineTest, StoredSettingsChooseTheFormAndFolderAndOptionsOverrule)
{
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("out"))));
    // Write WAVs 0 turns the default form to raw, and the stored folder moves the output away from
    // the input. The three runs below then overrule neither, the form, and the name.
    store(QStringLiteral("orvello"), QStringLiteral("Settings/Write WAVs"), 0);
    store(QStringLiteral("orvello"), QStringLiteral("Settings/Conversion Dir"), path(QStringLiteral("out")));
    const QString input = makeWave(dir, QStringLiteral("b.wav"), 22050, 1, 16, 1);

    ASSERT_EQ(
        orvello({QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("lowest")}).exitCode, 0);
    const QString raw = path(QStringLiteral("out/b.mp3"));
    ASSERT_TRUE(QFileInfo::exists(raw));
    // The stream has to start with its own frames, without the RIFF wrapping.
    EXPECT_NE(readAll(raw).left(4), QByteArray("RIFF"));
    EXPECT_EQ(decodeWithMpg123(raw)->rate, 8000);

    // The option beats the stored 0 for the form, while the stored folder still applies: the
    // result is out/b.wav, without " Layer-3".
    const auto wave = orvello({QStringLiteral("--encode"), input, QStringLiteral("--wav"), QStringLiteral("--preset"),
                               QStringLiteral("isdn")});
    ASSERT_EQ(wave.exitCode, 0) << wave.err.toStdString();
    EXPECT_TRUE(parseRiffOutput(readAll(path(QStringLiteral("out/b.wav")))));

    // An explicit name wins over the stored folder as well. The form is still the stored raw one,
    // and format 0 is given by its index.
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
    // With --raw and no folder the default name for song.WAV is song.mp3 in the same place, which
    // is this file.
    const QString original = path(QStringLiteral("song.mp3"));
    writeAll(original, "the original");

    const auto refused = orvello({QStringLiteral("--encode"), input, QStringLiteral("--raw")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains((original
                                      + QStringLiteral(" exists and is kept; name it with --output or give "
                                                       "--overwrite to replace it."))
                                         .toUtf8()))
        << refused.err.toStdString();
    // The refusal has to come before any work, not after a whole run whose result is then thrown
    // away.
    EXPECT_FALSE(refused.err.contains("encoding")) << "nothing is encoded";
    EXPECT_EQ(readAll(original), "the original");

    // Either the explicit switch or naming the file itself counts as consent to replace it.
    for (const QStringList& asked :
         {QStringList{QStringLiteral("--overwrite")}, QStringList{QStringLiteral("--output"), original}}) {
        // Put back for each round, so the second can't pass on the output of the first. The plain
        // text doesn't decode as MPEG audio, so a successful decode shows that the file was
        // replaced.
        writeAll(original, "the original");
        const auto replaced = orvello(QStringList{QStringLiteral("--encode"), input, QStringLiteral("--raw")} + asked);
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
        ASSERT_TRUE(decodeWithMpg123(original)) << asked.join(u' ').toStdString();
    }
}

TEST_F(CommandLineTest, TagsAreCarriedOverUnlessNoTagsIsGiven)
{
    const QByteArray samples = WalkRiff(readAll(makeWave(dir, QStringLiteral("s.wav"), 44100, 2, 16, 0.5))).back().data;
    const QString input = path(QStringLiteral("tagged.wav"));
    writeAll(input, riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 16)},
                                      {"data", samples},
                                      {"LIST", riffFile("INFO", {{"INAM", "Title"}}).mid(8)}}));
    for (const bool noTags : {false, true}) {
        SCOPED_TRACE(noTags ? "--no-tags" : "tags");
        QStringList options;
        if (noTags)
            options << QStringLiteral("--no-tags");
        const QString raw = path(QStringLiteral("out%1.mp3").arg(noTags));
        const QString wave = path(QStringLiteral("out%1.wav").arg(noTags));
        for (const auto& [form, output] :
             {std::pair{QStringLiteral("--raw"), raw}, std::pair{QStringLiteral("--wav"), wave}}) {
            const auto result = orvello(
                QStringList{QStringLiteral("--encode"), input, QStringLiteral("--output"), output, form} + options);
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        }
        EXPECT_EQ(readAll(raw).startsWith("ID3"), !noTags);
        EXPECT_EQ(WaveCheck::Of(wave).info.value("INAM"), noTags ? QByteArray() : QByteArray("Title"));
    }
}

TEST_F(CommandLineTest, BadUsageEndsWithStatus2AndTheUsage)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.2);
    // Without an option the program opens its main dialog instead.
    const std::vector<QStringList> cases = {
        {QStringLiteral("--formats")},
        {QStringLiteral("--bogus")},
        {QStringLiteral("--formats"), input, QStringLiteral("--encode"), input},
        {QStringLiteral("--formats"), input, QStringLiteral("--raw")},
        {QStringLiteral("--formats"), input, QStringLiteral("--no-tags")},
        {QStringLiteral("--encode"), input, QStringLiteral("other.wav"), QStringLiteral("--output"),
         QStringLiteral("x.mp3")},
        {QStringLiteral("--encode"), input, QStringLiteral("--output"), QStringLiteral("x.mp3"),
         QStringLiteral("--output-folder"), QStringLiteral("out")},
        {QStringLiteral("--encode"), input, QStringLiteral("--output-folder"), QString()},
        {QStringLiteral("--encode"), input, QStringLiteral("--jobs"), QStringLiteral("0")},
        {QStringLiteral("--formats"), input, QStringLiteral("--jobs"), QStringLiteral("2")},
        {QStringLiteral("--formats"), input, QStringLiteral("extra")},
        {QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("fast")},
        {QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("modem"),
         QStringLiteral("--format"), QStringLiteral("1")},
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
    for (const QString& asked : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const auto help = orvello({asked});
        EXPECT_EQ(help.exitCode, 0) << asked.toStdString();
        EXPECT_TRUE(help.out.contains("Usage:")) << asked.toStdString();
    }
}

TEST_F(CommandLineTest, FailuresEndWithStatus1AndTheirMessage)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.5);
    // The four dots fill the size field, so the chunk claims 0x2E2E2E2E bytes. Its form is not
    // "WAVE", the search skips past the end of these 12 bytes, and no other "RIFF" is found.
    writeAll(path(QStringLiteral("corrupt.wav")), "RIFF....AVI ");
    // A well-formed PCM wave whose rate no offered format takes. It has to be reported as having
    // no formats, not as corrupt.
    writeAll(path(QStringLiteral("96k.wav")),
             riffFile("WAVE", {{"fmt ", pcmFmt(96000, 2, 16)}, {"data", QByteArray(64, '\0')}}));
    // Inputs that would block the open or feed the chunk search for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.wav"))).constData(), 0600), 0);
    // Each 8 zero bytes read as a chunk with id 0 and size 0, so a search would go on without
    // reaching an end. The link shows that the check looks at what the name leads to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero.wav"))));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("folder.wav"))));
    struct Case {
        QStringList arguments;
        int message;
    };
    // On Linux /dev/full opens normally and fails each write for lack of space, so it has to give
    // the incomplete-output message, while the missing folder gives the not-opened one.
    const Case cases[] = {
        {{QStringLiteral("--encode"), path(QStringLiteral("missing.wav"))}, IdsInputNotOpened},
        {{QStringLiteral("--formats"), path(QStringLiteral("corrupt.wav"))}, IdsCorruptInput},
        {{QStringLiteral("--encode"), input, QStringLiteral("--output"), path(QStringLiteral("no/such/dir.mp3"))},
         IdsOutputNotOpened},
        {{QStringLiteral("--encode"), input, QStringLiteral("--output"), input}, IdsOutputIsInput},
        {{QStringLiteral("--encode"), path(QStringLiteral("96k.wav"))}, IdsNoFormats},
        {{QStringLiteral("--formats"), path(QStringLiteral("96k.wav"))}, IdsNoFormats},
        {{QStringLiteral("--encode"), input, QStringLiteral("--output"), QStringLiteral("/dev/full")},
         IdsOutputIncomplete},
        {{QStringLiteral("--formats"), QStringLiteral("/dev/zero")}, IdsInputNotRegular},
        {{QStringLiteral("--encode"), path(QStringLiteral("zero.wav"))}, IdsInputNotRegular},
        {{QStringLiteral("--formats"), path(QStringLiteral("pipe.wav"))}, IdsInputNotRegular},
        {{QStringLiteral("--encode"), path(QStringLiteral("pipe.wav"))}, IdsInputNotRegular},
        {{QStringLiteral("--encode"), path(QStringLiteral("folder.wav"))}, IdsInputNotRegular},
    };
    for (const Case& c : cases) {
        const auto result = orvello(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments.join(u' ').toStdString();
        // Some messages have two lines; the first is enough to identify them.
        const QString text = StringTableText(c.message).split(u'\n').first();
        EXPECT_TRUE(QString::fromUtf8(result.err).contains(QStringLiteral("orvello: ") + text))
            << c.arguments.join(u' ').toStdString() << ": " << result.err.toStdString();
    }
}

TEST_F(CommandLineTest, SeveralInputsAreEncodedAtOnceIntoTheOutputFolderAsOneAtATimeWould)
{
    QStringList inputs;
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("in"))));
    for (int i = 0; i < 5; ++i)
        inputs << makeWave(dir, QStringLiteral("in/track%1.wav").arg(i), 44100, i % 2 ? 1 : 2, 16, 1.0 + i * 0.3,
                           {QStringLiteral("pinknoise")});
    const QString missing = path(QStringLiteral("in/missing.wav"));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("one"))));
    for (const QString& input : inputs) {
        const auto single = orvello({QStringLiteral("--encode"), input, QStringLiteral("--output-folder"),
                                     path(QStringLiteral("one")), QStringLiteral("--preset"), QStringLiteral("isdn")});
        ASSERT_EQ(single.exitCode, 0) << single.err.toStdString();
    }
    QStringList arguments{QStringLiteral("--encode")};
    arguments << inputs.mid(0, 2) << missing << inputs.mid(2);
    arguments << QStringLiteral("--output-folder") << path(QStringLiteral("many/made")) << QStringLiteral("--jobs")
              << QStringLiteral("3") << QStringLiteral("--preset") << QStringLiteral("isdn");
    const auto batch = orvello(arguments);
    EXPECT_EQ(batch.exitCode, 1) << "one input is missing";
    const QString err = QString::fromUtf8(batch.err);
    EXPECT_TRUE(err.contains(QStringLiteral("orvello: ") + missing + QStringLiteral(": ")
                             + StringTableText(IdsInputNotOpened).split(u'\n').first()))
        << err.toStdString();
    EXPECT_FALSE(err.contains(u'%')) << "no percentages off a terminal: " << err.toStdString();
    EXPECT_TRUE(err.trimmed().endsWith(QStringLiteral("orvello: 5 of 6 encoded, 1 failed."))) << err.toStdString();
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("/track%1.wav").arg(i);
        const QByteArray one = readAll(path(QStringLiteral("one")) + name);
        ASSERT_TRUE(parseRiffOutput(one)) << name.toStdString();
        EXPECT_TRUE(one == readAll(path(QStringLiteral("many/made")) + name)) << name.toStdString() << " differs";
    }
}

TEST_F(CommandLineTest, ANameThatIsNotValidInTheSystemsEncodingIsSaidSo)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.5);
    // A real file whose name has the byte 0xE9 (Latin-1's e with acute), which UTF-8 doesn't decode.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9.wav";
    ASSERT_TRUE(QFile::copy(input, path(QStringLiteral("copy.wav"))));
    ASSERT_EQ(::rename(QFile::encodeName(path(QStringLiteral("copy.wav"))).constData(), latin1.constData()), 0);
    const QString garbled = QFile::decodeName(latin1);
    const QString message = QStringLiteral("orvello: The name '%1' is not valid in the system's encoding (UTF-8); "
                                           "rename the file to open it.");
    // The shell passes the bytes as they are; printf turns \351 into the byte.
    const QString script = QStringLiteral("exec \"$0\" $1 \"$(printf '%b' \"$2\")\" $3 $4");
    const QString named = dir.path() + QStringLiteral("/caf\\0351.wav");
    struct Case {
        QStringList arguments; // $1 to $4
        QString shown;
    };
    const Case cases[] = {
        {{QStringLiteral("--formats"), named, QString(), QString()}, garbled},
        {{QStringLiteral("--encode"), named, QString(), QString()}, garbled},
        // $1 is split into its words.
        {{QStringLiteral("--encode --output"), dir.path() + QStringLiteral("/out\\0351.mp3"), input, QString()},
         dir.path() + QStringLiteral("/out\ufffd.mp3")},
    };
    for (const Case& c : cases) {
        const auto result = runTool(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"), script, QStringLiteral(ORVELLO_EXE)} + c.arguments, environment);
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(result.err).contains(message.arg(c.shown))) << result.err.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("out*")}), QStringList()) << "no output under another name";
}

TEST_F(CommandLineTest, OptionsStandAnywhereAfterTheFormAndEndOfOptionsMakesTheRestNames)
{
    const QString a = makeWave(dir, QStringLiteral("a.wav"), 22050, 1, 16, 0.3);
    const QString b = makeWave(dir, QStringLiteral("b.wav"), 22050, 2, 16, 0.3);
    ASSERT_TRUE(QFile::copy(a, path(QStringLiteral("-w.wav"))));
    const auto before = orvello({QStringLiteral("--encode"), QStringLiteral("--jobs"), QStringLiteral("2"), a, b,
                                 QStringLiteral("--raw"),
                                 QStringLiteral("--output-folder=") + path(QStringLiteral("out"))});
    EXPECT_EQ(before.exitCode, 0) << before.err.toStdString();
    EXPECT_TRUE(decodeWithMpg123(path(QStringLiteral("out/a.mp3"))));
    EXPECT_TRUE(decodeWithMpg123(path(QStringLiteral("out/b.mp3"))));

    const std::pair<QStringList, QString> bad[] = {
        {{QStringLiteral("--encode"), QStringLiteral("-w.wav"), QStringLiteral("--raw")},
         QStringLiteral("Unknown option '-w.wav'.")},
        {{QStringLiteral("--formats"), a, QStringLiteral("--raw")}, QStringLiteral("--raw belongs to --encode.")},
        {{QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--encode"), a},
         QStringLiteral("Unknown option '--jobs'; give --formats or --encode first.")},
        {{QStringLiteral("--encode"), a, QStringLiteral("--jobs")}, QStringLiteral("--jobs needs a value.")},
        {{QStringLiteral("--encode"), QStringLiteral("-")},
         QStringLiteral("Standard input has no name to name the output by: give --output.")},
        {{QStringLiteral("--encode"), QStringLiteral("-"), QStringLiteral("--output"), QStringLiteral("x.wav"),
          QStringLiteral("--wav")},
         QStringLiteral("Standard input is encoded to a raw Layer-3 stream only, as its length is not known before its "
                        "end; give --raw.")},
        {{QStringLiteral("--encode"), a, QStringLiteral("--output"), QStringLiteral("-"), QStringLiteral("--wav")},
         QStringLiteral(
             "A RIFF wave file can't be written to standard output, as its sizes need seeking; give --raw for "
             "the Layer-3 stream.")},
    };
    for (const auto& [arguments, error] : bad) {
        const auto result = orvello(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(result.err).startsWith(QStringLiteral("orvello: ") + error + u'\n'))
            << result.err.toStdString();
    }

    environment.insert(QStringLiteral("PWD"), dir.path());
    const auto dashed = runTool(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("cd \"$1\" && exec \"$0\" --encode --raw -- -w.wav --raw"),
                                 QStringLiteral(ORVELLO_EXE), dir.path()},
                                environment);
    EXPECT_EQ(dashed.exitCode, 1) << "a file named --raw is missing";
    EXPECT_TRUE(decodeWithMpg123(path(QStringLiteral("-w.mp3")))) << dashed.err.toStdString();
    EXPECT_TRUE(
        dashed.err.contains("orvello: --raw: " + StringTableText(IdsInputNotOpened).split(u'\n').first().toUtf8()))
        << dashed.err.toStdString();
}

// Every option that --help lists is one --encode knows.
TEST_F(CommandLineTest, TheHelpListsWhatIsParsed)
{
    const auto help = orvello({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    static const QRegularExpression option(QStringLiteral(R"(^\s+(?:(-\w), )?(--[\w-]+)(?:,? (--[\w-]+))?)"),
                                           QRegularExpression::MultilineOption);
    QStringList names;
    for (auto match = option.globalMatch(QString::fromUtf8(help.out)); match.hasNext();) {
        const auto found = match.next();
        for (int i = 1; i <= 3; ++i)
            if (!found.captured(i).isEmpty() && found.captured(i) != u"--formats" && found.captured(i) != u"--encode")
                names << found.captured(i);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("--files-from")) && names.contains(QStringLiteral("-q"))
                && names.contains(QStringLiteral("--wav")))
        << names.join(u' ').toStdString();
    for (const QString& name : names) {
        const auto result = orvello(
            {QStringLiteral("--encode"), name, QStringLiteral("1"), path(QStringLiteral("x.wav"))});
        EXPECT_FALSE(result.err.contains("Unknown option")) << name.toStdString() << ": " << result.err.toStdString();
    }
}

TEST_F(CommandLineTest, JsonGivesAnObjectALineForEachInputInOrderThenASummary)
{
    const QString longer = makeWave(dir, QStringLiteral("longer.wav"), 44100, 2, 16, 3, {QStringLiteral("pinknoise")});
    const QString shorter = makeWave(dir, QStringLiteral("shorter.wav"), 22050, 1, 16, 0.5);
    const QString missing = path(QStringLiteral("missing.wav"));
    const auto result = orvello({QStringLiteral("--encode"), longer, missing, shorter, QStringLiteral("--json"),
                                 QStringLiteral("--raw"), QStringLiteral("--jobs"), QStringLiteral("3")});
    EXPECT_EQ(result.exitCode, 1);
    QList<QJsonObject> objects;
    for (const QByteArray& line : result.out.split('\n'))
        if (!line.isEmpty())
            objects << QJsonDocument::fromJson(line).object();
    ASSERT_EQ(objects.size(), 4) << result.out.toStdString();
    const auto text = [](const QJsonObject& object) {
        return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
    };
    const QJsonValue null(QJsonValue::Null);
    EXPECT_EQ(text(objects[0]), text({{"input", longer},
                                      {"output", path(QStringLiteral("longer.mp3"))},
                                      {"status", "done"},
                                      {"reason", null},
                                      {"seconds", 3.0},
                                      {"format", "raw stream, 24 kBit/s, 8,000 Hz, Stereo"}}));
    EXPECT_EQ(text(objects[1]), text({{"input", missing},
                                      {"output", null},
                                      {"status", "failed"},
                                      {"reason", StringTableText(IdsInputNotOpened)},
                                      {"seconds", null},
                                      {"format", null}}));
    EXPECT_EQ(objects[2]["status"], "done");
    EXPECT_EQ(objects[2]["seconds"], 0.5);
    EXPECT_EQ(text(objects[3]), text({{"summary", true},
                                      {"done", 2},
                                      {"skipped", 0},
                                      {"failed", 1},
                                      {"stopped", 0},
                                      {"seconds", 3.5},
                                      {"interrupted", false}}));
    EXPECT_TRUE(result.err.contains("2 of 3 encoded, 1 failed.")) << "the prose stays on standard error";

    const auto quiet = orvello({QStringLiteral("--encode"), QStringLiteral("-q"), missing, shorter,
                                QStringLiteral("--overwrite"), QStringLiteral("--raw")});
    EXPECT_EQ(quiet.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(quiet.err),
              QStringLiteral("orvello: %1: %2\n").arg(missing, StringTableText(IdsInputNotOpened)));
}

TEST_F(CommandLineTest, FilesFromAListByLinesOrNulSeparatedOnStandardInput)
{
    const QString plain = makeWave(dir, QStringLiteral("plain.wav"), 22050, 1, 16, 0.3);
    const QString odd = path(QStringLiteral("new\nline -x.wav"));
    ASSERT_TRUE(QFile::copy(plain, odd));
    writeAll(path(QStringLiteral("list.txt")), (plain + u'\n').toUtf8());
    const auto lines = orvello({QStringLiteral("--encode"), QStringLiteral("--files-from"),
                                path(QStringLiteral("list.txt")), QStringLiteral("--raw")});
    EXPECT_EQ(lines.exitCode, 0) << lines.err.toStdString();
    EXPECT_TRUE(decodeWithMpg123(path(QStringLiteral("plain.mp3"))));

    const auto nul = orvello({QStringLiteral("--encode"), QStringLiteral("--raw"), QStringLiteral("-0"),
                              QStringLiteral("--files-from"), QStringLiteral("-"), QStringLiteral("--overwrite")},
                             QFile::encodeName(odd) + '\0' + QFile::encodeName(plain) + '\0');
    EXPECT_EQ(nul.exitCode, 0) << nul.err.toStdString();
    EXPECT_TRUE(decodeWithMpg123(path(QStringLiteral("new\nline -x.mp3"))));
    EXPECT_TRUE(nul.err.contains("2 of 2 encoded, 0 failed.")) << nul.err.toStdString();

    // A name that isn't valid UTF-8 fails alone; the rest is encoded.
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xe9.wav";
    ASSERT_TRUE(QFile::copy(plain, path(QStringLiteral("copy.wav"))));
    ASSERT_EQ(::rename(QFile::encodeName(path(QStringLiteral("copy.wav"))).constData(), latin1.constData()), 0);
    const auto garbled = orvello({QStringLiteral("--encode"), QStringLiteral("--raw"), QStringLiteral("--overwrite"),
                                  QStringLiteral("--null"), QStringLiteral("--files-from"), QStringLiteral("-")},
                                 latin1 + '\0' + QFile::encodeName(plain) + '\0');
    EXPECT_EQ(garbled.exitCode, 1);
    EXPECT_TRUE(garbled.err.contains("is not valid in the system's encoding")) << garbled.err.toStdString();
    EXPECT_TRUE(garbled.err.contains("1 of 2 encoded, 1 failed.")) << garbled.err.toStdString();

    const auto unreadable = orvello(
        {QStringLiteral("--encode"), QStringLiteral("--files-from"), path(QStringLiteral("none"))});
    EXPECT_EQ(unreadable.exitCode, 2);
    EXPECT_TRUE(unreadable.err.startsWith("orvello: Can't read the list of files")) << unreadable.err.toStdString();
}

TEST_F(CommandLineTest, AWaveOnStandardInputIsReadToItsEndAndTheStreamGoesToStandardOutput)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 2, {QStringLiteral("pinknoise")});
    const auto fromFile = orvello({QStringLiteral("--encode"), input, QStringLiteral("--output"),
                                   path(QStringLiteral("file.mp3")), QStringLiteral("--raw")});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    const QByteArray expected = readAll(path(QStringLiteral("file.mp3")));
    ASSERT_FALSE(expected.isEmpty());
    // Standard output can't be gone back to for the counts of the Info frame: it goes without one.
    const auto info = ReadLayer3FrameHeader(reinterpret_cast<const std::uint8_t*>(expected.constData()),
                                            std::size_t(expected.size()));
    ASSERT_TRUE(info);
    ASSERT_TRUE(expected.left(qsizetype(info->length)).contains("Info"));
    const QByteArray expectedOnPipe = expected.mid(qsizetype(info->length));

    // What a writer on a pipe gives: sizes unknown (0xFFFFFFFF), or wrong, and a chunk before the data.
    const QByteArray samples = readAll(input).mid(44);
    QByteArray unknown = riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 16)},
                                           {"LIST", QByteArray("INFOISFT\x04\0\0\0abc\0", 16)},
                                           {"data", samples, 0xFFFFFFFFu}});
    QByteArray wrong = riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 16)}, {"data", samples, 1000}});
    qToLittleEndian<std::uint32_t>(0xFFFFFFFFu, unknown.data() + 4);
    qToLittleEndian<std::uint32_t>(36 + 1000, wrong.data() + 4); // as a writer that stopped early would leave them
    for (const auto& [name, stream] : {std::pair{"unknown sizes", unknown}, std::pair{"wrong sizes", wrong}}) {
        const auto piped = orvello(
            {QStringLiteral("--encode"), QStringLiteral("-"), QStringLiteral("--output"), QStringLiteral("-")}, stream);
        EXPECT_EQ(piped.exitCode, 0) << name << ": " << piped.err.toStdString();
        EXPECT_TRUE(piped.out == expectedOnPipe)
            << name << ": " << piped.out.size() << " bytes, not " << expectedOnPipe.size();
        EXPECT_FALSE(piped.err.contains('%')) << name;
    }
    const auto toFile = orvello({QStringLiteral("--encode"), QStringLiteral("--output"),
                                 path(QStringLiteral("piped.mp3")), QStringLiteral("-")},
                                unknown);
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
    EXPECT_TRUE(readAll(path(QStringLiteral("piped.mp3"))) == expected) << "a raw stream, whatever the setting";
    const auto formats = orvello({QStringLiteral("--formats"), QStringLiteral("-")}, unknown);
    EXPECT_EQ(formats.exitCode, 0) << formats.err.toStdString();
    EXPECT_EQ(listing(formats.out).size(), 36u);
}

TEST_F(CommandLineTest, ARefusalComesAloneAndNoProgressFollowsAFailure)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.5);
    const QString busy = path(QStringLiteral("busy.mp3"));
    ReplacingFile other; // another run writing that output
    ASSERT_EQ(other.Open(QFile::encodeName(busy).toStdString()), ReplacingFile::Opened::Yes);
    struct Case {
        QString output;
        QString message;
        bool started; // the failure came from the run, once it was under way
    };
    const Case cases[] = {
        {input, StringTableText(IdsOutputIsInput), false},
        {busy, busy + QStringLiteral(" is being written by another run; it is left to that run."), false},
        {path(QStringLiteral("no/such/dir.mp3")), StringTableText(IdsOutputNotOpened), true},
    };
    for (const Case& c : cases) {
        const auto result = orvello({QStringLiteral("--encode"), input, QStringLiteral("--output"), c.output});
        EXPECT_EQ(result.exitCode, 1) << c.output.toStdString();
        const QString started = c.started ? QStringLiteral(
                                                "orvello: encoding %1 to %2 (24 kBit/s, 8,000 Hz, Stereo, RIFF wave)\n")
                                                .arg(input, c.output)
                                          : QString();
        EXPECT_EQ(QString::fromUtf8(result.err).toStdString(),
                  (started + QStringLiteral("orvello: %1\norvello: 0 of 1 encoded, 1 failed.\n").arg(c.message))
                      .toStdString())
            << "no claim to encode, no percentage";
    }

    // On a terminal, the progress line ends where the failure is told.
    QProcess process;
    process.setProcessEnvironment(environment);
    TerminalOutput terminal;
    ASSERT_TRUE(terminal.valid());
    terminal.attachTo(process);
    process.start(QStringLiteral(ORVELLO_EXE),
                  {QStringLiteral("--encode"), input, QStringLiteral("--output"), QStringLiteral("/dev/full")});
    ASSERT_TRUE(process.waitForStarted());
    terminal.closeFollower();
    QByteArray shown;
    for (QByteArray more = terminal.read(); !more.isEmpty(); more = terminal.read())
        shown += more;
    ASSERT_TRUE(process.waitForFinished(-1));
    const QByteArray message = StringTableText(IdsOutputIncomplete).split(u'\n').first().toUtf8();
    ASSERT_TRUE(shown.contains(message)) << shown.toStdString();
    EXPECT_FALSE(shown.mid(shown.indexOf(message)).contains('%')) << shown.toStdString();
}

// The bytes of `stream` that whole Layer-3 frames take, walking their headers from the start.
std::size_t wholeFramesOf(const QByteArray& stream)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.constData());
    std::size_t at = 0;
    while (at < std::size_t(stream.size())) {
        const auto frame = ReadLayer3FrameHeader(bytes + at, std::size_t(stream.size()) - at);
        // Stops at bytes that are no frame header or at a frame running past the end. Two frames
        // of 400 bytes and 100 bytes of a third return 800, so a result below the stream's size
        // means a cut or damaged frame.
        if (!frame || at + frame->length > std::size_t(stream.size()))
            break;
        at += frame->length;
    }
    return at;
}

TEST_F(CommandLineTest, EveryStopSignalCancelsAndLeavesAValidShorterFileEndingOnAWholeFrame)
{
    struct Case {
        std::vector<int> sent;
        bool raw;
    };
    const Case cases[] = {
        {{SIGINT}, false}, {{SIGTERM}, false}, {{SIGHUP}, true}, {{SIGINT, SIGINT}, false}, {{SIGTERM}, true}};
    constexpr int Seconds = 20;
    const QString input = makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, Seconds,
                                   {QStringLiteral("pinknoise")});
    for (const Case& c : cases) {
        const std::string name = "signal " + std::to_string(c.sent.front()) + " x" + std::to_string(c.sent.size())
                               + (c.raw ? " raw" : " wav");
        const QString output = path(c.raw ? QStringLiteral("long.mp3") : QStringLiteral("long.out.wav"));
        // The input's reads wait at its middle; once one does, the signals go, and the program reads
        // on step by step: it must stop before the end.
        ReadGate gate(QStringList{input});
        QProcess process;
        process.setProcessEnvironment(gate.environment(environment));
        TerminalOutput terminal; // where the progress is shown
        ASSERT_TRUE(terminal.valid());
        terminal.attachTo(process);
        process.start(QStringLiteral(ORVELLO_EXE),
                      {QStringLiteral("--encode"), input, QStringLiteral("--format"), QStringLiteral("22"),
                       QStringLiteral("--output"), output, c.raw ? QStringLiteral("--raw") : QStringLiteral("--wav")});
        ASSERT_TRUE(process.waitForStarted());
        terminal.closeFollower();
        terminal.collect();
        ASSERT_TRUE(SignalWhenHeld(process, gate, c.sent)) << name;
        const QByteArray err = terminal.all();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << name;
        EXPECT_EQ(process.exitCode(), 128 + c.sent.front()) << name;
        EXPECT_TRUE(err.contains("cancelled")) << name << ": " << err.toStdString();

        const QByteArray file = readAll(output);
        QByteArray stream = file;
        if (!c.raw) {
            const auto riff = parseRiffOutput(file);
            ASSERT_TRUE(riff) << name;
            EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8)) << name;
            EXPECT_EQ(riff->tail.size(), riff->dataSize % 2) << name;
            stream = riff->data;
        }
        EXPECT_GT(stream.size(), 0) << name;
        EXPECT_EQ(wholeFramesOf(stream), std::size_t(stream.size())) << name << ": the last frame is cut";
        const auto decoded = decodeWithMpg123(output);
        ASSERT_TRUE(decoded) << name;
        EXPECT_GT(decoded->frames(), 0u) << name;
        EXPECT_LT(decoded->frames(), std::size_t(Seconds) * 44100) << name;
        QFile::remove(output);
    }
}

// Writes that the file may not take: past the process's file-size limit (its signal left as it
// comes, which ends a program that doesn't ignore it), or past what a RIFF file's 32-bit sizes can
// tell (lowered here to 20,000 bytes).
TEST_F(CommandLineTest, AWriteTheFileMayNotTakeIsAnIncompleteOutputThatLeavesTheOldFileAsItWas)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 10, {QStringLiteral("pinknoise")});
    const QString output = path(QStringLiteral("a.out.wav"));
    const QByteArray old(100000, 'o'); // larger than either limit: it was there before
    for (const bool sizeFields : {false, true}) {
        SCOPED_TRACE(sizeFields ? "RIFF sizes" : "file-size limit");
        writeAll(output, old);
        QProcess process;
        QProcessEnvironment childEnvironment = environment;
        if (sizeFields) {
            childEnvironment.insert(riff::SizeLimitVariable, QStringLiteral("20000"));
        } else {
            process.setChildProcessModifier([] {
                constexpr rlim_t Limit = 64 * 1024;
                const rlimit limit{Limit, Limit};
                setrlimit(RLIMIT_FSIZE, &limit);
                std::signal(SIGXFSZ, SIG_DFL);
            });
        }
        process.setProcessEnvironment(childEnvironment);
        process.start(QStringLiteral(ORVELLO_EXE), {QStringLiteral("--encode"), input, QStringLiteral("--format"),
                                                    QStringLiteral("22"), QStringLiteral("--wav"),
                                                    QStringLiteral("--output"), output});
        ASSERT_TRUE(process.waitForFinished(60000));
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "no SIGXFSZ";
        EXPECT_EQ(process.exitCode(), 1);
        EXPECT_TRUE(err.contains(StringTableText(IdsOutputIncomplete).toUtf8())) << err.toStdString();
        EXPECT_EQ(readAll(output), old) << "the old file is gone";
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files), QStringList())
            << "a temporary file is left";
    }
}

// Two inputs of one name into one folder: the later one's output would replace the earlier's, one
// after the other or at once.
TEST_F(CommandLineTest, AnOutputThisRunHasWrittenIsNeverReplaced)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("e1"))) && QDir().mkpath(path(QStringLiteral("e2"))));
    const QString first = makeWave(dir, QStringLiteral("e1/w.wav"), 44100, 2, 16, 1);
    const QString second = makeWave(dir, QStringLiteral("e2/w.wav"), 44100, 2, 16, 3);
    const QString output = path(QStringLiteral("out/w.mp3"));
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(jobs);
        QFile::remove(output);
        const auto result = orvello({QStringLiteral("--encode"), first, second, QStringLiteral("--output-folder"),
                                     path(QStringLiteral("out")), QStringLiteral("--raw"), QStringLiteral("--overwrite"),
                                     QStringLiteral("--jobs"), QString::fromLatin1(jobs)});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains((second + QStringLiteral(": ") + output + QStringLiteral(" is the output of ")
                                         + first + QStringLiteral(" in this run and is not replaced."))
                                            .toUtf8()))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("1 of 2 encoded, 1 failed.")) << result.err.toStdString();
        const auto decoded = decodeWithMpg123(output);
        ASSERT_TRUE(decoded);
        EXPECT_LT(decoded->frames(), 2u * 44100) << "the second input's output";
    }
}

// x.wav's output is named "x Layer-3.wav", another input of the run, also when it is named through
// a symbolic link.
TEST_F(CommandLineTest, AnInputOfThisRunIsNeverReplaced)
{
    const QString input = makeWave(dir, QStringLiteral("x.wav"), 44100, 2, 16, 1);
    const QString other = makeWave(dir, QStringLiteral("x Layer-3.wav"), 22050, 1, 16, 1);
    const QByteArray before = readAll(other);
    ASSERT_TRUE(QFile::link(other, path(QStringLiteral("link.wav"))));
    for (const QString& named : {other, path(QStringLiteral("link.wav"))}) {
        SCOPED_TRACE(named.toStdString());
        const auto result =
            orvello({QStringLiteral("--encode"), input, named, QStringLiteral("--wav"), QStringLiteral("--overwrite")});
        EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(
            (input + QStringLiteral(": ") + other + QStringLiteral(" is an input of this run and is not replaced."))
                .toUtf8()))
            << result.err.toStdString();
        EXPECT_EQ(readAll(other), before) << "an input was replaced";
    }
}

// What a killed run left of an output goes, also when the output itself is kept.
TEST_F(CommandLineTest, AStaleTemporaryFileGoesWhateverBecomesOfItsOutput)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.5);
    const QString output = path(QStringLiteral("a.mp3"));
    const QString partial = output + QStringLiteral(".part");
    writeAll(output, "kept");
    writeAll(partial, "left by a killed run");
    EXPECT_EQ(orvello({QStringLiteral("--encode"), input, QStringLiteral("--raw")}).exitCode, 1) << "kept";
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_EQ(readAll(output), "kept");
}

} // namespace
