#pragma once
// The input file as libmpg123 reads it: its default reader makes two read() calls a frame (a
// header, then the body); this one serves them from 64 KiB reads. Seeks within the buffered bytes
// move in memory.

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>

struct mpg123_handle_struct;

class BufferedSource {
public:
    static constexpr std::size_t BufferSize = 64 * 1024;

    ~BufferedSource();
    BufferedSource(const BufferedSource&) = delete;
    BufferedSource& operator=(const BufferedSource&) = delete;

    // Null with `error` set when the file can't be opened.
    static std::unique_ptr<BufferedSource> open(const std::string& path, std::string& error);

    // POSIX read() and lseek() in meaning: bytes read (0 at the end, -1 on an error), the new position.
    long long read(void* destination, std::size_t size);
    off_t seek(off_t offset, int whence);

    // Makes `handle` read through `source`, which must outlive the handle's open stream.
    static int attach(mpg123_handle_struct* handle, BufferedSource& source);

private:
    explicit BufferedSource(int fd);

    int fd_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t begin_ = 0;  // next byte to hand out
    std::size_t end_ = 0;    // bytes in the buffer
    off_t filePosition_ = 0; // of the byte behind the buffer's last
};
