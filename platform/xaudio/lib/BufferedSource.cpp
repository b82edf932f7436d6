/*
 * Gives libmpg123 a buffered view of a file descriptor. attach() installs two callbacks that lead
 * the decoder's reads and seeks to read() and seek(). Both keep one rule: filePosition_ is the
 * descriptor's own offset and lies just behind the buffered bytes, so the reader's position is
 * filePosition_ less what is still unread in the buffer. A change to one of begin_, end_ and
 * filePosition_ has to keep the others in step.
 */
#include "xaudio/lib/BufferedSource.h"

#include <mpg123.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace {
mpg123_ssize_t readCallback(void* handle, void* destination, size_t size)
{
    return static_cast<mpg123_ssize_t>(static_cast<BufferedSource*>(handle)->read(destination, size));
}

off_t seekCallback(void* handle, off_t offset, int whence)
{
    return static_cast<BufferedSource*>(handle)->seek(offset, whence);
}
} // namespace

BufferedSource::BufferedSource(int fd)
    : fd_(fd)
    , buffer_(new unsigned char[BufferSize])
{
}

BufferedSource::~BufferedSource()
{
    ::close(fd_);
}

std::unique_ptr<BufferedSource> BufferedSource::open(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // The object owns fd from here and closes it in its destructor.
    return std::unique_ptr<BufferedSource>(new BufferedSource(fd));
}

// Loops until the request is filled or the file ends, so a short count means the end or an error
// after some bytes.
long long BufferedSource::read(void* destination, std::size_t size)
{
    auto* out = static_cast<unsigned char*>(destination);
    std::size_t given = 0;
    while (given < size) {
        if (begin_ == end_) {
            // A request as large as the buffer goes straight to the file.
            const bool direct = size - given >= BufferSize;
            unsigned char* target = direct ? out + given : buffer_.get();
            const std::size_t want = direct ? size - given : BufferSize;
            ssize_t got;
            // A signal may interrupt the call before any byte is read; that is no error, so it is
            // repeated.
            do
                got = ::read(fd_, target, want);
            while (got < 0 && errno == EINTR);
            // Bytes already copied are handed over first; a lasting error then shows as -1 on the
            // next call.
            if (got < 0)
                return given > 0 ? static_cast<long long>(given) : -1;
            if (got == 0)
                break;
            filePosition_ += got;
            if (direct) {
                begin_ = end_ = 0; // what the buffer held now lies before other bytes
                given += static_cast<std::size_t>(got);
                continue;
            }
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        const std::size_t n = std::min(size - given, end_ - begin_);
        std::memcpy(out + given, buffer_.get() + begin_, n);
        begin_ += n;
        given += n;
    }
    return static_cast<long long>(given);
}

off_t BufferedSource::seek(off_t offset, int whence)
{
    // With 65536 bytes buffered from the file's start and 4 handed out, this is 65536 - 65532 = 4.
    const off_t position = filePosition_ - static_cast<off_t>(end_ - begin_);
    off_t target;
    if (whence == SEEK_SET)
        target = offset;
    else if (whence == SEEK_CUR)
        target = position + offset;
    else {
        // The end: asked of the file, whose length may have changed.
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        if (end < 0)
            return -1;
        // The lseek above moved the descriptor, so the buffer no longer lies before its offset and
        // must be dropped.
        begin_ = end_ = 0;
        filePosition_ = end;
        target = end + offset;
    }
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    // Bytes already handed out still count, so short backward seeks stay in memory too: with the
    // first 64 KiB buffered, a seek to 1000 only sets begin_ to 1000.
    const off_t bufferStart = filePosition_ - static_cast<off_t>(end_);
    if (target >= bufferStart && target <= filePosition_) {
        begin_ = static_cast<std::size_t>(target - bufferStart);
        return target;
    }
    const off_t moved = ::lseek(fd_, target, SEEK_SET);
    if (moved < 0)
        return -1;
    begin_ = end_ = 0;
    filePosition_ = moved;
    return moved;
}

int BufferedSource::attach(mpg123_handle_struct* handle, BufferedSource& source)
{
    const int code = mpg123_replace_reader_handle(handle, readCallback, seekCallback, nullptr);
    return code != MPG123_OK ? code : mpg123_open_handle(handle, &source);
}
