#pragma once
// An output file that takes the place of its path only once it is complete, so that a file it
// replaces stays whole until then, and a failure leaves that file as it was.
//
// The bytes go to a temporary file beside the path (the path followed by ".part"), held with an
// exclusive lock from Open until the file is closed: a second writer of the same path, in this
// process or another, is refused with InUse while the first writes. Publish puts the temporary
// file in place (a rename over the path); from then on the file is written at its path. A
// temporary file that a killed writer left behind is taken over by the next writer of the path.
//
// A path that names a device or another file that isn't a regular one (/dev/null) is written in
// place, without a temporary file or a lock. So is an open descriptor of the process named as one
// ("/dev/stdout", "/dev/fd/N"): it is written where it stands, a file redirected to by the shell
// too. Paths are in the system's encoding.
//
// A write past the process's file-size limit (RLIMIT_FSIZE) fails like one to a full disk, with
// EFBIG, once SIGXFSZ is ignored (both programs ignore it); without that the signal ends the process.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

class ReplacingFile {
public:
    enum class Opened { Yes, InUse, Failed };

    ReplacingFile() = default;
    // Discards a file that is still open and was never published.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Starts the file for `path` (a symbolic link there is followed); Failed sets Error().
    Opened Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // WriteAt can work: a regular file, not one opened for appending (a pipe, a terminal can't).
    bool Seekable() const { return seekable_; }
    bool Published() const { return published_; }
    // Written at its path, without a temporary file: a device or a descriptor, not read back.
    bool InPlace() const { return inPlace_; }

    // Appends, buffered. False from the first failure on.
    bool Write(const void* data, std::size_t size);
    // Room for at least `size` more bytes in the buffer (written out first when it has less), for a
    // producer to fill in place and Append; null on failure or when `size` is more than the buffer holds.
    unsigned char* Space(std::size_t size);
    // Appends the first `size` bytes of the room Space gave.
    bool Append(std::size_t size);
    // Rewrites bytes already appended (a header) without moving the end.
    bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
    // Bytes appended that the file has taken or still buffers; what a failed write lost is not counted.
    std::uint64_t Size() const { return size_; }
    bool Flush();
    // Reads back what the file holds on disk (what it buffers is written out first): the count
    // read, fewer only at its end; nothing on failure.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, void* into, std::size_t size);
    // The file's length on disk, what it buffers written out first.
    std::optional<std::uint64_t> LengthOnDisk();

    // The file is still at its name (the temporary one until it is published); false, with ENOENT,
    // once it was removed, or its folder, since it was opened.
    bool StillThere();
    // Puts the file in place (once; later calls flush and check). False when the file was removed,
    // or its folder, since it was opened (it is no longer the file at its name), or when it can't
    // be put in place; a file never published is then removed and the path keeps what it had.
    bool Publish();
    // Publishes and closes.
    bool Commit();
    // Closes without publishing; a temporary file is removed, the path keeps what it had. A file
    // already published stays as it is.
    void Discard();

    bool Failed() const { return failed_; }
    int Error() const { return error_; } // errno of the first failure

    // Another writer holds the output of `path`, or another program holds `path` locked.
    static bool InUse(const std::string& path);
    static std::string TemporaryPath(const std::string& path);
    // Removes the temporary file of `path` that a writer killed mid-file left behind: one that no
    // live writer holds. Whatever is at `path` itself is not touched.
    static void RemoveStale(const std::string& path);

private:
    bool Fail(int error);
    Opened OpenDescriptor(int descriptor);
    bool Drain();
    // The file at `name` is still the one this object opened.
    bool StillAt(const std::string& name) const;

    int fd_ = -1;
    bool inPlace_ = false; // written at its path: a device or the like
    bool seekable_ = false;
    off_t start_ = 0; // where the file's bytes begin: a descriptor may be well into its file
    bool published_ = false;
    bool replacing_ = false; // a file was at the path when it was opened
    bool failed_ = false;
    int error_ = 0;
    std::string path_; // where the file goes, links followed
    std::string temporary_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t buffered_ = 0;
    std::uint64_t size_ = 0;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
