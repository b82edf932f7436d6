#include "files/ReplacingFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t BufferSize = 1 << 20; // large sequential writes

// The path with a symbolic link at it followed, so that the link's target is what gets replaced.
std::string Resolved(const std::string& path)
{
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path; // a dangling link is replaced itself
    std::string resolved = real;
    std::free(real);
    return resolved;
}

// A regular file at `name` that someone holds with an exclusive lock.
bool HeldByOther(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    bool held = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // a lock taken here goes with it
    return held;
}

// The descriptor that a path such as "/dev/stdout" or "/dev/fd/3" names; -1 for any other path.
int DescriptorNamed(const std::string& path)
{
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0
            && path.find_first_not_of("0123456789", prefix.size()) == std::string::npos)
            return std::atoi(path.c_str() + prefix.size());
    }
    return -1;
}

} // namespace

ReplacingFile::~ReplacingFile()
{
    Discard();
}

std::string ReplacingFile::TemporaryPath(const std::string& path)
{
    return path + ".part";
}

bool ReplacingFile::InUse(const std::string& path)
{
    const std::string target = Resolved(path);
    return HeldByOther(TemporaryPath(target)) || HeldByOther(target);
}

void ReplacingFile::RemoveStale(const std::string& path)
{
    const std::string temporary = TemporaryPath(Resolved(path));
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return;
    // Held, the file is removed while no writer can take it; a writer that opened it just before
    // finds it gone from its name once it has the lock, and starts another.
    struct stat info {};
    struct stat now {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::stat(temporary.c_str(), &now) == 0 && now.st_dev == info.st_dev && now.st_ino == info.st_ino)
        ::unlink(temporary.c_str());
    ::close(fd);
}

ReplacingFile::Opened ReplacingFile::Open(const std::string& path)
{
    Discard();
    failed_ = false;
    error_ = 0;
    size_ = 0;
    published_ = false;
    inPlace_ = false;
    buffered_ = 0;
    seekable_ = false;
    start_ = 0;
    if (!buffer_)
        buffer_ = std::make_unique_for_overwrite<unsigned char[]>(BufferSize);
    if (const int descriptor = DescriptorNamed(path); descriptor >= 0) {
        path_ = path;
        return OpenDescriptor(descriptor);
    }
    path_ = Resolved(path);

    struct stat existing {};
    replacing_ = ::stat(path_.c_str(), &existing) == 0;
    if (replacing_ && S_ISDIR(existing.st_mode)) {
        Fail(EISDIR);
        return Opened::Failed;
    }
    if (replacing_ && !S_ISREG(existing.st_mode)) {
        // A device, a pipe: nothing there to keep, nothing to rename over.
        fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) {
            Fail(errno);
            return Opened::Failed;
        }
        inPlace_ = true;
        published_ = true;
        return Opened::Yes;
    }
    // A file that may not be written is not replaced either.
    if (replacing_ && ::access(path_.c_str(), W_OK) != 0) {
        Fail(errno);
        return Opened::Failed;
    }
    if (replacing_ && HeldByOther(path_))
        return Opened::InUse;

    temporary_ = TemporaryPath(path_);
    // The lock is taken on the file at the temporary name; a writer that finished meanwhile may have
    // renamed that file away, so the name is looked at again once the lock is held.
    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        const int fd = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) {
            Fail(errno);
            return Opened::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Opened::InUse;
            Fail(error);
            return Opened::Failed;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            Fail(errno);
            ::close(fd);
            return Opened::Failed;
        }
        fd_ = fd;
        device_ = opened.st_dev;
        inode_ = opened.st_ino;
        if (!StillAt(temporary_)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ < 0) {
        Fail(EAGAIN);
        return Opened::Failed;
    }
    // A temporary file left by a killed writer starts anew.
    if (::ftruncate(fd_, 0) != 0) {
        Fail(errno);
        Discard();
        return Opened::Failed;
    }
    if (replacing_)
        (void)::fchmod(fd_, existing.st_mode & 07777); // the replacement keeps the permissions
    seekable_ = true;
    return Opened::Yes;
}

ReplacingFile::Opened ReplacingFile::OpenDescriptor(int descriptor)
{
    // A copy shares the descriptor's place in its file (and its appending), as the shell set it up.
    fd_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) {
        Fail(errno);
        return Opened::Failed;
    }
    inPlace_ = true;
    published_ = true;
    struct stat info {};
    const int flags = ::fcntl(fd_, F_GETFL);
    start_ = ::lseek(fd_, 0, SEEK_CUR);
    seekable_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && flags >= 0 && !(flags & O_APPEND) && start_ >= 0;
    if (!seekable_)
        start_ = 0;
    return Opened::Yes;
}

bool ReplacingFile::Fail(int error)
{
    if (!failed_)
        error_ = error;
    failed_ = true;
    return false;
}

bool ReplacingFile::Drain()
{
    std::size_t done = 0;
    while (done < buffered_) {
        const ssize_t n = ::write(fd_, buffer_.get() + done, buffered_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            size_ -= buffered_ - done; // never reached the file
            buffered_ = 0;
            return Fail(error);
        }
        done += std::size_t(n);
    }
    buffered_ = 0;
    return true;
}

bool ReplacingFile::Write(const void* data, std::size_t size)
{
    if (fd_ < 0 || failed_)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const std::size_t part = std::min(size, BufferSize - buffered_);
        std::memcpy(buffer_.get() + buffered_, bytes, part);
        if (!Append(part))
            return false;
        bytes += part;
        size -= part;
    }
    return true;
}

unsigned char* ReplacingFile::Space(std::size_t size)
{
    if (fd_ < 0 || failed_ || size > BufferSize)
        return nullptr;
    if (BufferSize - buffered_ < size && !Drain())
        return nullptr;
    return buffer_.get() + buffered_;
}

bool ReplacingFile::Append(std::size_t size)
{
    if (fd_ < 0 || failed_ || size > BufferSize - buffered_)
        return false;
    buffered_ += size;
    size_ += size;
    return buffered_ < BufferSize || Drain();
}

bool ReplacingFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size)
{
    if (fd_ < 0 || failed_ || !Drain())
        return false;
    if (offset + size > size_)
        return Fail(EINVAL);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, bytes + done, size - done, start_ + off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : ENOSPC);
        done += std::size_t(n);
    }
    return true;
}

bool ReplacingFile::Flush()
{
    return fd_ >= 0 && !failed_ && Drain();
}

std::optional<std::size_t> ReplacingFile::ReadAt(std::uint64_t offset, void* into, std::size_t size)
{
    if (!Flush())
        return std::nullopt;
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, bytes + done, size - done, start_ + off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

std::optional<std::uint64_t> ReplacingFile::LengthOnDisk()
{
    struct stat info {};
    if (!Flush() || ::fstat(fd_, &info) != 0 || info.st_size < start_)
        return std::nullopt;
    return std::uint64_t(info.st_size - start_);
}

bool ReplacingFile::StillAt(const std::string& name) const
{
    struct stat now {};
    return ::stat(name.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_;
}

bool ReplacingFile::StillThere()
{
    if (fd_ < 0 || failed_)
        return false;
    return inPlace_ || StillAt(published_ ? path_ : temporary_) || Fail(ENOENT);
}

bool ReplacingFile::Publish()
{
    if (!Flush()) {
        if (!published_)
            Discard();
        return false;
    }
    if (inPlace_)
        return true;
    if (published_)
        return StillAt(path_) || Fail(ENOENT);
    // Removed, or its folder, while it was written: whatever is at the name now is not this file.
    if (!StillAt(temporary_)) {
        Fail(ENOENT);
        Discard();
        return false;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        Fail(errno);
        Discard();
        return false;
    }
    published_ = true;
    return true;
}

bool ReplacingFile::Commit()
{
    if (fd_ < 0)
        return false;
    bool ok = Publish();
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && ok)
            ok = Fail(errno);
        fd_ = -1;
    }
    return ok;
}

void ReplacingFile::Discard()
{
    if (fd_ < 0)
        return;
    buffered_ = 0;
    if (!published_ && StillAt(temporary_))
        ::unlink(temporary_.c_str());
    ::close(fd_);
    fd_ = -1;
}
