/*
 * Serves reads from one buffered chunk of the file. Seeking only moves the position; the file is
 * touched when peek finds the position outside the chunk and calls refill. A read copies what peek
 * offers, chunk by chunk.
 */
#include "reader/BufferedFileReader.h"

#include <algorithm>
#include <cstring>

BufferedFileReader::BufferedFileReader()
    : buffer_(kLargestChunk)
{
}

bool BufferedFileReader::open(const QString& path)
{
    file_.setFileName(path);
    // Unbuffered: this class is the only buffer between the caller and the system.
    return file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

void BufferedFileReader::seek(int64_t position)
{
    position_ = std::max<int64_t>(position, 0);
}

int64_t BufferedFileReader::read(void* destination, int64_t count)
{
    auto* out = static_cast<uint8_t*>(destination);
    int64_t done = 0;
    while (done < count) {
        const auto bytes = peek();
        if (bytes.empty())
            break;
        const int64_t n = std::min<int64_t>(count - done, static_cast<int64_t>(bytes.size()));
        std::memcpy(out + done, bytes.data(), static_cast<size_t>(n));
        advance(n);
        done += n;
    }
    return done;
}

void BufferedFileReader::refill()
{
    // Only a position exactly at the end of a non-empty buffer counts as sequential: chunks then
    // grow 4, 8, 16, 32, 64 KiB, and a jump elsewhere starts again at 4 KiB.
    const bool sequential = bufferEnd_ > bufferStart_ && position_ == bufferEnd_;
    nextChunk_ = sequential ? std::min(nextChunk_ * 2, kLargestChunk) : kFirstChunk;
    // Emptied first, so that after a failed seek or read peek returns an empty span instead of old
    // bytes.
    bufferStart_ = bufferEnd_ = position_;
    if (file_.pos() != position_ && !file_.seek(position_))
        return;
    const qint64 got = file_.read(reinterpret_cast<char*>(buffer_.data()), nextChunk_);
    if (got <= 0)
        return;
    bufferEnd_ = position_ + got;
    logRead(position_, got);
}

void BufferedFileReader::logRead(int64_t offset, int64_t length)
{
    if (!rangesRead_.empty()) {
        FileByteRange& last = rangesRead_.back();
        if (last.offset + last.length == offset) {
            last.length += length;
            return;
        }
    }
    rangesRead_.push_back({offset, length});
}
