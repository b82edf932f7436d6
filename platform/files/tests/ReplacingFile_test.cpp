#include "files/ReplacingFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/replacing-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    static void write(const std::string& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, so a comparison with expected bytes fails without a
    // separate check that the file is there.
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The folder's names other than `except`.
    std::vector<std::string> others(const std::string& except) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() != except)
                names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir;
};

TEST_F(ReplacingFileTest, TheOldFileStaysWholeUntilTheNewOneIsCommitted)
{
    const std::string out = path("song.WAV");
    write(out, "the old file");
    ::chmod(out.c_str(), 0640);
    ReplacingFile file;
    ASSERT_EQ(file.Open(out), ReplacingFile::Opened::Yes);
    ASSERT_TRUE(file.Write("header--", 8));
    ASSERT_TRUE(file.Write("new data", 8));
    // Covers the six bytes of "header" and leaves the dashes after it; the size stays 8 + 8 = 16.
    ASSERT_TRUE(file.WriteAt(0, "HEADER", 6));
    EXPECT_EQ(file.Size(), 16u);
    // Until this the 16 bytes may sit in the buffer, and the read of the temporary file below
    // would miss them.
    ASSERT_TRUE(file.Flush());
    EXPECT_EQ(read(out), "the old file") << "written beside it";
    EXPECT_EQ(read(ReplacingFile::TemporaryPath(out)), "HEADER--new data");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(read(out), "HEADER--new data");
    EXPECT_TRUE(others("song.WAV").empty()) << "no temporary file left";
    // The replacement has to carry the 0640 set on the old file above, not the mode a new file
    // would get.
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms(0640));
}

// Bytes filled in place (Space, Append) and bytes copied (Write) go out in the order given, across
// the buffer's end and in writes larger than the whole buffer.
TEST_F(ReplacingFileTest, BytesFilledInPlaceAndWrittenKeepTheirOrder)
{
    const std::string out = path("song.WAV");
    ReplacingFile file;
    ASSERT_EQ(file.Open(out), ReplacingFile::Opened::Yes);
    std::string expected;
    unsigned char next = 0;
    // The counter runs on from part to part: the first 44 bytes are 0 to 43 and the next part
    // starts at 44, so a swap of the two would show.
    const auto bytes = [&next](std::size_t size) {
        std::string part(size, '\0');
        for (auto& c : part)
            c = static_cast<char>(next++ % 251);
        return part;
    };
    const std::size_t sizes[] = {44, 4608, 3 << 20, 73728, 4608, 1 << 20, 17, 73728, 2304};
    bool inPlace = false;
    for (const std::size_t size : sizes) {
        const std::string part = bytes(size);
        // A part goes in place when the one before it was copied and it fits in 73728 bytes: 44 in
        // place, 4608 and 3 MiB copied, 73728 in place, 4608 and 1 MiB copied, 17 in place, 73728
        // copied, 2304 in place.
        inPlace = !inPlace && size <= 73728;
        if (inPlace) {
            unsigned char* room = file.Space(73728);
            ASSERT_NE(room, nullptr);
            std::copy(part.begin(), part.end(), room);
            ASSERT_TRUE(file.Append(size));
        } else {
            ASSERT_TRUE(file.Write(part.data(), part.size()));
        }
        expected += part;
    }
    // The refusal must not count as a failed write, since the Commit below still has to succeed.
    EXPECT_EQ(file.Space(64 << 20), nullptr) << "more room than the buffer has";
    EXPECT_EQ(file.Size(), expected.size());
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(read(out) == expected) << "the bytes came out otherwise";
}

TEST_F(ReplacingFileTest, DiscardingOrFailingKeepsTheOldFileAndRemovesTheTemporaryOne)
{
    const std::string out = path("song.WAV");
    write(out, "the old file");
    {
        ReplacingFile file;
        ASSERT_EQ(file.Open(out), ReplacingFile::Opened::Yes);
        file.Write("partial", 7);
        file.Discard();
    }
    {
        ReplacingFile file; // dropped without a commit
        ASSERT_EQ(file.Open(out), ReplacingFile::Opened::Yes);
        file.Write("partial", 7);
    }
    EXPECT_EQ(read(out), "the old file");
    EXPECT_TRUE(others("song.WAV").empty());

    // A size limit stops the writes part way: only what the file took is counted, and the old file stays.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it never returns into the test runner and TearDown can't
    // delete the folder under the parent. No destructor runs either: the failed Commit itself has
    // to remove the temporary file.
    if (child == 0) {
        // By default this signal would kill the child at the limit; ignored, it lets the write
        // fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{3000, 3000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ReplacingFile file;
        if (file.Open(out) != ReplacingFile::Opened::Yes)
            ::_exit(10);
        const std::string block(1000, 'x');
        // Flushing after each block brings the error out at once: blocks one to three fill the
        // 3000 bytes, the fourth fails and ends the loop, and its 1000 bytes must not be in
        // Size().
        bool written = true;
        for (int i = 0; i < 5 && written; ++i)
            written = file.Write(block.data(), block.size()) && file.Flush();
        if (written || file.Error() != EFBIG)
            ::_exit(11);
        if (file.Size() != 3000)
            ::_exit(12);
        ::_exit(file.Commit() ? 13 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(out), "the old file");
    EXPECT_TRUE(others("song.WAV").empty());
}

TEST_F(ReplacingFileTest, ASecondWriterOfThePathIsRefusedUntilTheFirstHasClosed)
{
    const std::string out = path("song.WAV");
    EXPECT_FALSE(ReplacingFile::InUse(out));
    ReplacingFile first;
    ASSERT_EQ(first.Open(out), ReplacingFile::Opened::Yes);
    first.Write("first", 5);
    EXPECT_TRUE(ReplacingFile::InUse(out));
    ReplacingFile second;
    EXPECT_EQ(second.Open(out), ReplacingFile::Opened::InUse);
    // Publishing moves the file into place but keeps the lock, so the path stays refused until the
    // Commit below closes it.
    ASSERT_TRUE(first.Publish());
    EXPECT_TRUE(ReplacingFile::InUse(out)) << "published, still open";
    EXPECT_EQ(second.Open(out), ReplacingFile::Opened::InUse);
    ASSERT_TRUE(first.Commit());
    EXPECT_FALSE(ReplacingFile::InUse(out));
    ASSERT_EQ(second.Open(out), ReplacingFile::Opened::Yes);
    second.Write("second", 6);
    ASSERT_TRUE(second.Commit());
    EXPECT_EQ(read(out), "second");
}

TEST_F(ReplacingFileTest, ATemporaryFileLeftByAKilledWriterIsTakenOver)
{
    const std::string out = path("song.WAV");
    // Longer than the new content, so old bytes would show after "new" if the file weren't emptied
    // on takeover. Nobody holds a lock on it, hence InUse is false.
    write(ReplacingFile::TemporaryPath(out), "what a killed writer left");
    EXPECT_FALSE(ReplacingFile::InUse(out));
    ReplacingFile file;
    ASSERT_EQ(file.Open(out), ReplacingFile::Opened::Yes);
    file.Write("new", 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(read(out), "new");
    EXPECT_TRUE(others("song.WAV").empty());
}

TEST_F(ReplacingFileTest, AStaleTemporaryFileIsRemovedAndOneAWriterHoldsIsNot)
{
    const std::string out = path("song.WAV");
    const std::string stale = ReplacingFile::TemporaryPath(out);
    write(out, "the file");
    write(stale, "what a killed writer left");
    fs::create_symlink(out, path("link.WAV"));
    ReplacingFile::RemoveStale(path("link.WAV")); // the link's target is what is written
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(read(out), "the file");

    ReplacingFile writer;
    ASSERT_EQ(writer.Open(out), ReplacingFile::Opened::Yes);
    writer.Write("new", 3);
    ReplacingFile::RemoveStale(out);
    ASSERT_TRUE(writer.Commit()) << "a live writer's file was removed";
    EXPECT_EQ(read(out), "new");
}

TEST_F(ReplacingFileTest, AFileRemovedWhileItIsWrittenIsNotCommitted)
{
    struct Case {
        const char* what;
        bool publishFirst;
        std::function<void(const std::string& folder, const std::string& out)> remove;
    };
    const Case cases[] = {
        {"the temporary file removed", false,
         [](auto&, const std::string& out) { fs::remove(ReplacingFile::TemporaryPath(out)); }},
        {"its folder removed", false, [](const std::string& folder, auto&) { fs::remove_all(folder); }},
        {"its folder removed and made again", false,
         [](const std::string& folder, const std::string& out) {
             fs::remove_all(folder);
             fs::create_directory(folder);
             // A file of the right name exists again but isn't the one opened, so a check by name
             // alone would publish a stranger's file.
             write(ReplacingFile::TemporaryPath(out), "someone else's");
         }},
        {"the published file removed", true, [](auto&, const std::string& out) { fs::remove(out); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = path("out");
        fs::create_directory(folder);
        const std::string out = folder + "/song.WAV";
        ReplacingFile file;
        ASSERT_EQ(file.Open(out), ReplacingFile::Opened::Yes);
        file.Write("data", 4);
        if (c.publishFirst) {
            ASSERT_TRUE(file.Publish());
        }
        c.remove(folder, out);
        file.Write("more", 4);
        EXPECT_FALSE(file.Commit());
        EXPECT_FALSE(fs::exists(out));
        // Reached for the folder made again: the other writer's temporary file must be neither
        // deleted nor changed.
        if (fs::exists(ReplacingFile::TemporaryPath(out))) {
            EXPECT_EQ(read(ReplacingFile::TemporaryPath(out)), "someone else's");
        }
        fs::remove_all(folder);
    }
}

TEST_F(ReplacingFileTest, ALinkIsFollowedAndADeviceIsWrittenInPlace)
{
    const std::string target = path("target.WAV");
    const std::string link = path("link.WAV");
    write(target, "old");
    fs::create_symlink(target, link);
    ReplacingFile file;
    // A rename over the link itself would turn it into a regular file and leave the target old.
    ASSERT_EQ(file.Open(link), ReplacingFile::Opened::Yes);
    file.Write("new", 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(target), "new");

    ASSERT_EQ(file.Open("/dev/null"), ReplacingFile::Opened::Yes);
    EXPECT_TRUE(file.Write("nothing", 7));
    EXPECT_TRUE(file.Commit());
    EXPECT_TRUE(fs::exists("/dev/null"));

    EXPECT_EQ(file.Open(dir.string()), ReplacingFile::Opened::Failed) << "a folder";
    EXPECT_EQ(file.Open(path("missing/out.WAV")), ReplacingFile::Opened::Failed);
    // The object has just failed on the folder, so Open must also replace the earlier error with
    // its own.
    EXPECT_EQ(file.Error(), ENOENT);
}

// A descriptor named as one ("/dev/fd/N") is written where it stands, as the shell set it up: a
// pipe as a stream, a file from the descriptor's place on, rewritable only when not appending.
TEST_F(ReplacingFileTest, ADescriptorIsWrittenWhereItStands)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        ReplacingFile file;
        ASSERT_EQ(file.Open("/dev/fd/" + std::to_string(ends[1])), ReplacingFile::Opened::Yes);
        EXPECT_FALSE(file.Seekable());
        EXPECT_TRUE(file.Write("stream", 6));
        EXPECT_TRUE(file.Commit());
    }
    ::close(ends[1]);
    char bytes[16] = {};
    EXPECT_EQ(::read(ends[0], bytes, sizeof bytes), 6);
    EXPECT_EQ(std::string(bytes, 6), "stream");
    ::close(ends[0]);

    for (const bool appending : {false, true}) {
        const std::string target = path(appending ? "appended" : "redirected");
        write(target, "shell:");
        const int fd = ::open(target.c_str(), O_WRONLY | (appending ? O_APPEND : 0));
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, 0, SEEK_END), 6);
        {
            ReplacingFile file;
            ASSERT_EQ(file.Open("/dev/fd/" + std::to_string(fd)), ReplacingFile::Opened::Yes);
            EXPECT_EQ(file.Seekable(), !appending) << target;
            EXPECT_TRUE(file.Write("header body", 11));
            if (file.Seekable()) {
                EXPECT_TRUE(file.WriteAt(0, "HEADER", 6)) << "the file's own start, behind what was there";
            }
            EXPECT_TRUE(file.Commit());
        }
        ::close(fd);
        EXPECT_EQ(read(target), appending ? "shell:header body" : "shell:HEADER body");
        EXPECT_FALSE(fs::exists(target + ".part"));
    }
}

} // namespace
