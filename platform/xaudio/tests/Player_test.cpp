// A player's control messages and notifications, through the library's C entry points.
#include "testing/MediaFixtures.h"
#include "testing/ReadGate.h"
#include "testing/WaveCheck.h"
#include "xaudio/tests/PlayerHarness.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct WaveHeader {
    bool valid = false;
    unsigned rate = 0, channels = 0;
    size_t dataBytes = 0;
};

// Reads a WAVE file's 44-byte header and checks that its sizes agree with the file's length.
WaveHeader waveHeader(const std::string& path)
{
    const WaveCheck check = WaveCheck::Of(QString::fromStdString(path));
    WaveHeader header;
    // A file that isn't RIFF, or whose samples don't start right behind a 44-byte header, comes
    // back invalid with all numbers 0.
    if (!check.riff || check.dataOffset != 44)
        return header;
    header.channels = unsigned(check.channels);
    header.rate = unsigned(check.sampleRate);
    header.dataBytes = size_t(check.dataSize);
    header.valid = check.sizesAgree();
    return header;
}

// Encodes a 440 Hz tone with pink noise. The length is chosen by each test so that it can still
// catch the player in the middle of the file.
std::string longStream(const std::string& folder, int seconds)
{
    const WaveRecipe music{44100,
                           2,
                           0,
                           double(seconds),
                           {QStringLiteral("sine"), QStringLiteral("440"), QStringLiteral("pinknoise")},
                           {QStringLiteral("vol"), QStringLiteral("0.5")},
                           false};
    return makeMp3(QString::fromStdString(folder + "/long.mp3"), music).toStdString();
}

// Decodes the same stream with the mpg123 command, whose output is the expected file byte for
// byte. If the command writes nothing the result is empty, and comparing it with a real conversion
// fails.
std::string reference(const std::string& stream, const std::string& wav)
{
    run("mpg123 -q -w " + shellQuoted(wav) + " " + shellQuoted(stream));
    return readFile(wav);
}

// Returns the list's size when there is no such notice, which sorts a missing one behind all
// others. A missing "playing" thus fails the check that it comes before the end.
size_t indexOf(const std::vector<Notice>& notices, int code, int state)
{
    for (size_t i = 0; i < notices.size(); ++i)
        if (notices[i].is(code, state))
            return i;
    return notices.size();
}
} // namespace

TEST(Player, ConversionTellsOpenedPlayingPositionsEndAndClosed)
{
    QTemporaryDir dir;
    const std::string stream = makeStream(recipe("cbr"), dir.path().toStdString());
    const std::string wav = dir.filePath("out.wav").toStdString();
    PlayerHarness harness;
    ASSERT_TRUE(harness.open(stream, wav));
    // A seek to the start is told at once, after whatever the player did before it (the open told
    // the first position).
    harness.send(XA_MSG_INPUT_SEEK, {}, 0, 1);
    ASSERT_TRUE(harness.waitForCount(XA_NOTIFY_INPUT_POSITION, 2));
    EXPECT_EQ(harness.notices(XA_NOTIFY_PLAYER_STATE).size(), 0u) << "decoding started before Play";
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF));
    harness.send(XA_MSG_OUTPUT_CLOSE);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_OUTPUT_STATE, XA_OUTPUT_CLOSED));
    EXPECT_EQ(harness.notices(XA_NOTIFY_OUTPUT_STATE).size(), 1u) << "the output closed by itself before";

    const auto all = harness.notices();
    const size_t opened = indexOf(all, XA_NOTIFY_INPUT_STATE, XA_INPUT_OPENED);
    const size_t playing = indexOf(all, XA_NOTIFY_PLAYER_STATE, XA_PLAYER_PLAYING);
    const size_t ended = indexOf(all, XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF);
    const size_t closed = indexOf(all, XA_NOTIFY_OUTPUT_STATE, XA_OUTPUT_CLOSED);
    EXPECT_LT(opened, playing);
    EXPECT_LT(playing, ended);
    EXPECT_LT(ended, closed);
    // What the input gave the output is told once, just before its end.
    const auto decoded = harness.notices(XA_NOTIFY_INPUT_DECODED);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(indexOf(all, XA_NOTIFY_INPUT_DECODED, 0), ended - 1);
    EXPECT_EQ(decoded[0].n.block, 4u);
    EXPECT_EQ(decoded[0].n.samples * decoded[0].n.block, readFile(wav).size() - 44);
    // The closed file is told as it was checked: all of it, in place.
    EXPECT_EQ(all[closed].n.samples, decoded[0].n.samples);
    EXPECT_EQ(all[closed].n.block, 4u);
    EXPECT_EQ(all[closed].n.frequency, 44100u);
    EXPECT_EQ(all[closed].n.text, nullptr);

    const auto parameters = harness.notices(XA_NOTIFY_STREAM_PARAMETERS);
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0].n.frequency, 44100u);
    EXPECT_EQ(parameters[0].n.bitrate, 128);
    EXPECT_EQ(parameters[0].n.channels, 2);
    const auto duration = harness.notices(XA_NOTIFY_STREAM_DURATION);
    ASSERT_EQ(duration.size(), 1u);
    EXPECT_EQ(duration[0].n.duration, 4u);

    const auto positions = harness.notices(XA_NOTIFY_INPUT_POSITION);
    ASSERT_GE(positions.size(), 2u);
    const unsigned range = positions[0].n.range;
    EXPECT_EQ(range, std::filesystem::file_size(stream));
    for (size_t i = 1; i < positions.size(); ++i) {
        EXPECT_GE(positions[i].n.offset, positions[i - 1].n.offset);
        EXPECT_EQ(positions[i].n.range, range);
    }
    EXPECT_EQ(positions.back().n.offset, range) << "the bar doesn't reach its end";
    const auto timecodes = harness.notices(XA_NOTIFY_INPUT_TIMECODE);
    ASSERT_FALSE(timecodes.empty());
    EXPECT_EQ(timecodes.back().n.seconds, 4);
    EXPECT_EQ(timecodes.back().n.minutes, 0);
    EXPECT_TRUE(harness.notices(XA_NOTIFY_ERROR).empty());
    EXPECT_EQ(readFile(wav), reference(stream, dir.filePath("ref.wav").toStdString()));
}

// A fast conversion tells at most about 50 positions a second, and timecodes a few times a second.
TEST(Player, NotificationRatesAreBounded)
{
    QTemporaryDir dir;
    const std::string stream = longStream(dir.path().toStdString(), 120);
    PlayerHarness harness;
    ASSERT_TRUE(harness.convert(stream, dir.filePath("out.wav").toStdString()));
    const auto positions = harness.notices(XA_NOTIFY_INPUT_POSITION);
    ASSERT_GE(positions.size(), 3u);
    // The first after opening and the last at the end are told whenever they come.
    for (size_t i = 2; i + 1 < positions.size(); ++i)
        EXPECT_GE(positions[i].at - positions[i - 1].at, 19ms) << "position " << i;
    const auto timecodes = harness.notices(XA_NOTIFY_INPUT_TIMECODE);
    // The same gaps as above, with 240 ms just under the quarter of a second that four timecodes a
    // second make.
    for (size_t i = 2; i + 1 < timecodes.size(); ++i)
        EXPECT_GE(timecodes[i].at - timecodes[i - 1].at, 240ms) << "timecode " << i;
}

TEST(Player, PauseHoldsAndPlayResumesLosingNothing)
{
    QTemporaryDir dir;
    const std::string stream = longStream(dir.path().toStdString(), 60);
    const std::string wav = dir.filePath("out.wav").toStdString();
    // The player's reads of the stream wait at its middle, and after each granted read at the next.
    ReadGate gate(QStringList{QString::fromStdString(stream)});
    gate.arm();
    PlayerHarness harness;
    ASSERT_TRUE(harness.open(stream, wav));
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(gate.waitUntilHeld());
    harness.send(XA_MSG_PAUSE);
    gate.grant();
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_PAUSED));
    const auto pausedAt = harness.notices().size();
    // Paused, the file may go on: it stays under its temporary name, valid as it stands.
    const std::string partial = wav + ".part";
    const auto header = waveHeader(partial);
    EXPECT_TRUE(header.valid) << "a paused conversion's file is not a valid WAVE";
    EXPECT_GT(header.dataBytes, 0u);
    EXPECT_TRUE(readFile(wav).empty()) << "put in place before it is complete";
    // Meanwhile a second player converts a whole copy of the stream. Had the paused one gone on, it
    // would have read to the gate, far less than that work away.
    const std::string copy = dir.filePath("copy.mp3").toStdString();
    std::filesystem::copy_file(stream, copy);
    ASSERT_TRUE(PlayerHarness().convert(copy, dir.filePath("copy.wav").toStdString()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(gate.isHeld()) << "decoding went on while paused";
    EXPECT_EQ(harness.notices().size(), pausedAt) << "decoding went on while paused";
    EXPECT_EQ(waveHeader(partial).dataBytes, header.dataBytes);
    gate.open();
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF, 60));
    harness.send(XA_MSG_OUTPUT_CLOSE);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_OUTPUT_STATE, XA_OUTPUT_CLOSED));
    EXPECT_TRUE(readFile(wav) == reference(stream, dir.filePath("ref.wav").toStdString()));
}

// A stop or abort mid-file leaves a valid WAVE of what was written, which is the beginning of the
// whole conversion; so does deleting the player. The player's reads wait at the middle of the
// stream until it has been told; the deletion waits for the player's thread, so the reads go on
// step by step meanwhile.
TEST(Player, StopAndDeleteMidFileLeaveValidPartialWave)
{
    QTemporaryDir dir;
    const std::string stream = longStream(dir.path().toStdString(), 300);
    const std::string whole = reference(stream, dir.filePath("ref.wav").toStdString());
    for (const bool stop : {true, false}) {
        const std::string wav = dir.filePath(stop ? "stopped.wav" : "deleted.wav").toStdString();
        {
            ReadGate gate(QStringList{QString::fromStdString(stream)});
            gate.arm();
            auto harness = std::make_unique<PlayerHarness>();
            ASSERT_TRUE(harness->open(stream, wav));
            harness->send(XA_MSG_PLAY);
            ASSERT_TRUE(gate.waitUntilHeld());
            if (stop) {
                harness->send(XA_MSG_STOP);
                gate.open();
                ASSERT_TRUE(harness->waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_STOPPED));
                EXPECT_TRUE(waveHeader(wav + ".part").valid) << "stopped, the output still open";
                EXPECT_FALSE(std::filesystem::exists(wav)) << "in place before its output closed";
            }
            gate.stepThrough([&] { harness.reset(); }); // the player is deleted, its output still open
        }
        const auto header = waveHeader(wav);
        const std::string written = readFile(wav);
        EXPECT_TRUE(header.valid) << wav;
        EXPECT_EQ(header.rate, 44100u);
        EXPECT_EQ(header.channels, 2u);
        EXPECT_GT(header.dataBytes, 0u);
        EXPECT_LT(written.size(), whole.size());
        EXPECT_EQ(written.substr(44), whole.substr(44, written.size() - 44)) << "not the start of the conversion";
    }
}

TEST(Player, UnusableInputsAreErrorsAndThePlayerGoesOn)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const std::string& bytes) {
        // The stream is a temporary destroyed at the end of this statement, so the file is flushed
        // and closed before its path is returned.
        std::ofstream(dir.filePath(name).toStdString(), std::ios::binary) << bytes;
        return dir.filePath(name).toStdString();
    };
    // Bytes computed from their index look irregular but are the same on every run.
    std::string noise(20000, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string inputs[] = {
        dir.filePath("missing.mp3").toStdString(),
        write("empty.mp3", ""),
        write("text.mp3", std::string(5000, 'x')),
        write("noise.mp3", noise),
        dir.path().toStdString(), // a folder
    };
    // One player takes all the bad inputs in turn, so each round also shows that it survived the
    // one before.
    PlayerHarness harness;
    harness.send(XA_MSG_OUTPUT_OPEN, "wav:" + dir.filePath("out.wav").toStdString());
    for (const auto& input : inputs) {
        // Drops the errors of the previous input, so that the wait below and the [0] after it see
        // this input's own error.
        harness.clear();
        harness.send(XA_MSG_INPUT_OPEN, input);
        ASSERT_TRUE(harness.waitFor([](const Notice& n) { return n.n.code == XA_NOTIFY_ERROR; })) << input;
        EXPECT_NE(harness.notices(XA_NOTIFY_ERROR)[0].text.find(input), std::string::npos)
            << harness.notices(XA_NOTIFY_ERROR)[0].text;
        EXPECT_TRUE(harness.notices(XA_NOTIFY_INPUT_STATE).empty()) << input;
        harness.send(XA_MSG_PLAY); // nothing to play
        // The error from opening is still in the list, so waiting for the code alone would succeed
        // at once. The text tells the error of Play apart from it.
        ASSERT_TRUE(harness.waitFor([](const Notice& n) {
            return n.n.code == XA_NOTIFY_ERROR && n.text.find("no input") != std::string::npos;
        }));
        EXPECT_TRUE(harness.notices(XA_NOTIFY_PLAYER_STATE).empty());
    }
    const std::string stream = makeStream(recipe("mono"), dir.path().toStdString());
    // After five refused inputs the same player must still convert a good one, to another file
    // than the output opened at the start.
    EXPECT_TRUE(harness.convert(stream, dir.filePath("good.wav").toStdString()));
}

TEST(Player, NotificationsCarryTheTagOfTheMessagesTheyFollowFrom)
{
    QTemporaryDir dir;
    const std::string stream = makeStream(recipe("mono"), dir.path().toStdString());
    PlayerHarness harness;
    harness.send(XA_MSG_INPUT_OPEN, dir.filePath("missing.mp3").toStdString()); // untagged: 0
    harness.send(XA_MSG_SET_TAG, {}, 7);
    harness.send(XA_MSG_INPUT_OPEN, dir.filePath("gone.mp3").toStdString());
    // The second input's error comes after the first's.
    ASSERT_TRUE(harness.waitFor([](const Notice& n) { return n.n.code == XA_NOTIFY_ERROR && n.n.tag == 7; }));
    const std::vector<Notice> errors = harness.notices(XA_NOTIFY_ERROR);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].n.tag, 0u);
    EXPECT_NE(errors[0].text.find("missing.mp3"), std::string::npos) << errors[0].text;

    harness.send(XA_MSG_SET_TAG, {}, 8);
    ASSERT_TRUE(harness.convert(stream, dir.filePath("out.wav").toStdString()));
    const std::vector<Notice> conversion = harness.notices();
    ASSERT_FALSE(conversion.empty());
    for (const Notice& notice : conversion)
        EXPECT_EQ(notice.n.tag, 8u) << notice.n.code;
}

TEST(Player, OutputThatCannotBeCreatedIsAnErrorAndNothingPlays)
{
    QTemporaryDir dir;
    const std::string stream = makeStream(recipe("mono"), dir.path().toStdString());
    PlayerHarness harness;
    harness.send(XA_MSG_OUTPUT_OPEN, "wav:" + dir.filePath("no-such-folder/out.wav").toStdString());
    // The message must name the path that failed, which also tells this error apart from others.
    ASSERT_TRUE(harness.waitFor([](const Notice& n) {
        return n.n.code == XA_NOTIFY_ERROR && n.text.find("no-such-folder/out.wav") != std::string::npos;
    }));
    harness.send(XA_MSG_INPUT_OPEN, stream);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_INPUT_STATE, XA_INPUT_OPENED));
    harness.send(XA_MSG_PLAY);
    // The input is open and could be played, but the output asked for failed. Play must refuse and
    // not fall back to the default sound output.
    ASSERT_TRUE(harness.waitFor([](const Notice& n) {
        return n.n.code == XA_NOTIFY_ERROR && n.text.find("output could not be opened") != std::string::npos;
    }));
    EXPECT_TRUE(harness.notices(XA_NOTIFY_PLAYER_STATE).empty()) << "played to somewhere else";
}

// As a batch run does it: the next file's OutputOpen comes without an OutputClose of the previous.
TEST(Player, OpeningTheNextOutputFinishesThePrevious)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string streams[] = {makeStream(recipe("cbr"), folder), makeStream(recipe("mpeg25"), folder)};
    PlayerHarness harness;
    for (int i = 0; i < 2; ++i) {
        const std::string wav = folder + "/out" + std::to_string(i) + ".wav";
        ASSERT_TRUE(harness.open(streams[i], wav));
        harness.send(XA_MSG_PLAY);
        ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF));
        // Without this the second round's waits for the opened input and the end would be
        // satisfied by the first round's notices.
        harness.clear();
    }
    harness.send(XA_MSG_OUTPUT_CLOSE);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_OUTPUT_STATE, XA_OUTPUT_CLOSED));
    // The first file had no OutputClose of its own, so its equality shows that the second
    // OutputOpen completed it and that no samples of the second stream went into it.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(readFile(folder + "/out" + std::to_string(i) + ".wav")
                    == reference(streams[i], folder + "/ref" + std::to_string(i) + ".wav"))
            << i;
}

TEST(Player, SeekMovesTheInputAndRewindsAfterTheEnd)
{
    QTemporaryDir dir;
    const std::string stream = longStream(dir.path().toStdString(), 20);
    const std::string wav = dir.filePath("out.wav").toStdString();
    PlayerHarness harness;
    ASSERT_TRUE(harness.open(stream, wav));
    harness.send(XA_MSG_INPUT_SEEK, {}, 1, 2);
    ASSERT_TRUE(
        harness.waitFor([](const Notice& n) { return n.n.code == XA_NOTIFY_INPUT_TIMECODE && n.n.seconds == 10; }));
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF));
    // Until its output closes, the file is valid under its temporary name.
    const std::string partial = wav + ".part";
    const size_t half = waveHeader(partial).dataBytes;
    EXPECT_NEAR(static_cast<double>(half), 10 * 44100 * 4, 44100 * 4 * 0.1);
    // At the end Play does nothing; after a seek to the start it plays all of it again.
    harness.clear();
    harness.send(XA_MSG_PLAY);
    harness.send(XA_MSG_INPUT_SEEK, {}, 0, 1);
    harness.send(XA_MSG_PLAY);
    ASSERT_TRUE(harness.waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF));
    EXPECT_EQ(harness.notices(XA_NOTIFY_PLAYER_STATE).size(), 2u); // playing, end
    EXPECT_NEAR(static_cast<double>(waveHeader(partial).dataBytes - half), 20 * 44100 * 4, 44100 * 4 * 0.1);
}

TEST(Player, PriorityBelowNormalLowersTheDecodingThread)
{
    PlayerHarness harness;
    // Reads the nice value of every thread of this process, since on Linux each thread has its
    // own.
    const auto niceOfThreads = [] {
        std::vector<int> values;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream stat(task.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // The thread's name stands in parentheses as field 2 and may itself hold spaces or
            // parentheses. Splitting therefore starts behind the last one, at field 3, which is
            // why i starts at 3.
            std::istringstream fields(line.substr(line.rfind(')') + 2));
            std::string field;
            for (int i = 3; i <= 19 && fields >> field; ++i) // field 19 is the nice value
                if (i == 19)
                    values.push_back(std::stoi(field));
        }
        return values;
    };
    const auto before = niceOfThreads();
    // No thread may have the value 5 yet, or the count of 1 below would not show that exactly one
    // thread was changed.
    EXPECT_EQ(std::count(before.begin(), before.end(), 5), 0);
    ASSERT_EQ(player_set_priority(harness.player, 2), XA_SUCCESS);
    // Read directly after the call without any wait, so the new priority must be in force when
    // player_set_priority returns.
    const auto after = niceOfThreads();
    EXPECT_EQ(std::count(after.begin(), after.end(), 5), 1);
    EXPECT_EQ(player_set_priority(harness.player, 7), XA_ERROR_INVALID_PARAMETERS);
}

TEST(Player, EntryPointsRefuseBadArguments)
{
    int major = 0, minor = 0;
    ASSERT_EQ(xaudio_get_version(XA_API_PLAYER, &major, &minor), XA_SUCCESS);
    // Checks both numbers at once, as 3 * 10 + 8 = 38.
    EXPECT_EQ(major * 10 + minor, 38);
    EXPECT_EQ(xaudio_get_version(99, &major, &minor), XA_ERROR_UNKNOWN_INTERFACE);
    xa_player* player = nullptr;
    EXPECT_EQ(player_new(&player, nullptr, nullptr), XA_ERROR_INVALID_PARAMETERS);
    EXPECT_EQ(player_new(
                  nullptr, [](void*, const xa_notification*) {}, nullptr),
              XA_ERROR_INVALID_PARAMETERS);
    PlayerHarness harness;
    // The first has a code that doesn't exist, the second a valid code without the name it needs,
    // so each is refused with a different error.
    const xa_control_message unknown{99, nullptr, 0, 0}, openNothing{XA_MSG_INPUT_OPEN, nullptr, 0, 0};
    EXPECT_EQ(player_send_message(harness.player, &unknown), XA_ERROR_UNKNOWN_MESSAGE);
    EXPECT_EQ(player_send_message(harness.player, &openNothing), XA_ERROR_INVALID_PARAMETERS);
    // The missing player is reported before the unknown code: the same message gave
    // XA_ERROR_UNKNOWN_MESSAGE with a real player.
    EXPECT_EQ(player_send_message(nullptr, &unknown), XA_ERROR_INVALID_PARAMETERS);
    EXPECT_EQ(player_send_message(harness.player, nullptr), XA_ERROR_INVALID_PARAMETERS);
    // Deleting no player succeeds, so cleanup code needn't check for null first.
    EXPECT_EQ(player_delete(nullptr), XA_SUCCESS);
    EXPECT_STREQ(xaudio_error_string(XA_ERROR_UNKNOWN_MESSAGE), "unknown control message");
}
