#pragma once
// Read-only file with a position and a buffer of its own: sequential reads grow the buffer from 4 KiB
// to 64 KiB, seeks inside the buffered bytes cost no I/O. Keeps a log of the byte ranges it read.

#include <QFile>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

struct FileByteRange {
    int64_t offset = 0;
    int64_t length = 0;
    bool operator==(const FileByteRange&) const = default;
};

class BufferedFileReader {
public:
    static constexpr int64_t kFirstChunk = 4 * 1024;
    static constexpr int64_t kLargestChunk = 64 * 1024;

    BufferedFileReader();

    [[nodiscard]] bool open(const QString& path);
    QFile& file() { return file_; }

    int64_t position() const { return position_; }
    void seek(int64_t position);
    // Copies up to `count` bytes from the position on; returns how many it got (fewer at the end of
    // the file or on a read error).
    [[nodiscard]] int64_t read(void* destination, int64_t count);

    // The buffered bytes from the position on, read from the file when none are left; empty at the
    // end of the file or on a read error. advance() moves over at most that many.
    std::span<const uint8_t> peek()
    {
        if (position_ < bufferStart_ || position_ >= bufferEnd_)
            refill();
        if (position_ < bufferStart_ || position_ >= bufferEnd_)
            return {};
        return {buffer_.data() + (position_ - bufferStart_), static_cast<size_t>(bufferEnd_ - position_)};
    }
    void advance(int64_t count) { position_ += count; }

    // Byte ranges fetched from the file, adjacent ones merged.
    const std::vector<FileByteRange>& rangesRead() const { return rangesRead_; }

private:
    void refill();
    void logRead(int64_t offset, int64_t length);

    QFile file_;
    std::vector<uint8_t> buffer_;
    int64_t bufferStart_ = 0;
    int64_t bufferEnd_ = 0;
    int64_t position_ = 0;
    int64_t nextChunk_ = kFirstChunk;
    std::vector<FileByteRange> rangesRead_;
};
