// The orvello executable's command line, run as a separate process with its own settings folder.

#include "acm/Layer3Frame.h"
#include "engine/StringTable.h"
#include "riff/SizeLimit.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
        EXPECT_TRUE(
            rows[i].description.startsWith(QString::number(rows[i].byteRate / 125) + QStringLiteral(" kBit/s")));
        for (const QString& mark : rows[i].marks.split(u' ', Qt::SkipEmptyParts))
            marked[mark] = rows[i].description;
    }
    EXPECT_EQ(marked[QStringLiteral("[lowest]")], QStringLiteral("8 kBit/s, 8,000 Hz, Mono"));
    EXPECT_EQ(marked[QStringLiteral("[modem]")], QStringLiteral("24 kBit/s, 8,000 Hz, Stereo"));
    EXPECT_EQ(marked[QStringLiteral("[isdn]")], QStringLiteral("112 kBit/s, 44,100 Hz, Stereo"));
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

    ASSERT_EQ(
        orvello({QStringLiteral("--encode"), input, QStringLiteral("--preset"), QStringLiteral("lowest")}).exitCode, 0);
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
    EXPECT_TRUE(refused.err.contains((original
                                      + QStringLiteral(" exists and is kept; name it with --output or give "
                                                       "--overwrite to replace it."))
                                         .toUtf8()))
        << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains("encoding")) << "nothing is encoded";
    EXPECT_EQ(readAll(original), "the original");

    for (const QStringList& asked :
         {QStringList{QStringLiteral("--overwrite")}, QStringList{QStringLiteral("--output"), original}}) {
        writeAll(original, "the original");
        const auto replaced = orvello(QStringList{QStringLiteral("--encode"), input, QStringLiteral("--raw")} + asked);
        EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
        ASSERT_TRUE(decodeWithMpg123(original)) << asked.join(u' ').toStdString();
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
    const auto help = orvello({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Usage:"));
}

TEST_F(CommandLineTest, FailuresEndWithStatus1AndTheirMessage)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.5);
    writeAll(path(QStringLiteral("corrupt.wav")), "RIFF....AVI ");
    writeAll(path(QStringLiteral("96k.wav")),
             riffFile("WAVE", {{"fmt ", pcmFmt(96000, 2, 16)}, {"data", QByteArray(64, '\0')}}));
    // Inputs that would block the open or feed the chunk search for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.wav"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero.wav"))));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("folder.wav"))));
    struct Case {
        QStringList arguments;
        int message;
    };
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
    EXPECT_TRUE(err.contains(QStringLiteral("% (6 of 6 files)"))) << err.toStdString();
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
        {{QStringLiteral("--output"), dir.path() + QStringLiteral("/out\\0351.mp3"), QStringLiteral("--encode"), input},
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

// The bytes of `stream` that whole Layer-3 frames take, walking their headers from the start.
std::size_t wholeFramesOf(const QByteArray& stream)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.constData());
    std::size_t at = 0;
    while (at < std::size_t(stream.size())) {
        const auto frame = ReadLayer3FrameHeader(bytes + at, std::size_t(stream.size()) - at);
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
    constexpr int Seconds = 120;
    const QString input = makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, Seconds,
                                   {QStringLiteral("pinknoise")});
    for (const Case& c : cases) {
        const std::string name = "signal " + std::to_string(c.sent.front()) + " x" + std::to_string(c.sent.size())
                               + (c.raw ? " raw" : " wav");
        const QString output = path(c.raw ? QStringLiteral("long.mp3") : QStringLiteral("long.out.wav"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setReadChannel(QProcess::StandardError); // where the progress is
        process.start(QStringLiteral(ORVELLO_EXE),
                      {QStringLiteral("--encode"), input, QStringLiteral("--format"), QStringLiteral("22"),
                       QStringLiteral("--output"), output, c.raw ? QStringLiteral("--raw") : QStringLiteral("--wav")});
        ASSERT_TRUE(process.waitForStarted());
        // The first percentage shown says that blocks were written; the rest of the run is 99 times
        // as long as what it took to get there.
        static const QRegularExpression percent(QStringLiteral("\\r\\s*([1-9][0-9]?)%"));
        QByteArray err;
        while (!percent.match(QString::fromLatin1(err)).hasMatch() && process.state() == QProcess::Running) {
            process.waitForReadyRead(-1);
            err += process.readAllStandardError();
        }
        ASSERT_EQ(process.state(), QProcess::Running) << name << ": " << err.toStdString();
        for (const int signal : c.sent)
            ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(-1));
        err += process.readAllStandardError();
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

// What a killed run left of an output goes, also when the output itself is kept; an output that
// another run holds is not written.
TEST_F(CommandLineTest, AStaleTemporaryFileGoesAndAnOutputInUseIsRefused)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 0.5);
    const QString output = path(QStringLiteral("a.mp3"));
    const QString partial = output + QStringLiteral(".part");
    writeAll(output, "kept");
    writeAll(partial, "left by a killed run");
    EXPECT_EQ(orvello({QStringLiteral("--encode"), input, QStringLiteral("--raw")}).exitCode, 1) << "kept";
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_EQ(readAll(output), "kept");

    writeAll(partial, "being written");
    const int writer = ::open(QFile::encodeName(partial).constData(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);
    const auto refused = orvello({QStringLiteral("--encode"), input, QStringLiteral("--raw"), QStringLiteral("--overwrite")});
    ::close(writer);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains((output + QStringLiteral(" is being written by another run.")).toUtf8()))
        << refused.err.toStdString();
    EXPECT_EQ(readAll(partial), "being written");
    EXPECT_EQ(readAll(output), "kept");
}

} // namespace
