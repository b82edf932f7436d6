#include "xaudio/lib/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {
constexpr unsigned HeaderBytes = 44;

void put16(unsigned char* p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, unsigned long v)
{
    put16(p, v & 0xffff);
    put16(p + 2, (v >> 16) & 0xffff);
}
} // namespace

WavWriter::~WavWriter() { close(); }

bool WavWriter::open(const std::string& path, std::string& error)
{
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    std::setvbuf(file_, buffer_, _IOFBF, sizeof buffer_);
    path_ = path;
    dataBytes_ = 0;
    rate_ = 44100;
    channels_ = 2;
    if (!updateHeader()) {
        error = std::strerror(errno);
        close();
        return false;
    }
    return true;
}

void WavWriter::setFormat(long rate, int channels)
{
    rate_ = rate;
    channels_ = channels;
}

bool WavWriter::write(const void* data, size_t size)
{
    if (!file_)
        return false;
    dataBytes_ += size;
    return std::fwrite(data, 1, size, file_) == size;
}

bool WavWriter::updateHeader()
{
    if (!file_)
        return false;
    // Past 4 GiB the sizes can't be told; they are left at their largest, as other writers do.
    constexpr unsigned long long MaxData = std::numeric_limits<unsigned int>::max() - (HeaderBytes - 8);
    const auto data = static_cast<unsigned long>(std::min(dataBytes_, MaxData));
    const unsigned blockAlign = static_cast<unsigned>(channels_) * 2;
    unsigned char header[HeaderBytes];
    std::memcpy(header, "RIFF", 4);
    put32(header + 4, data + HeaderBytes - 8);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    put32(header + 16, 16);
    put16(header + 20, 1); // PCM
    put16(header + 22, static_cast<unsigned>(channels_));
    put32(header + 24, static_cast<unsigned long>(rate_));
    put32(header + 28, static_cast<unsigned long>(rate_) * blockAlign);
    put16(header + 32, blockAlign);
    put16(header + 34, 16);
    std::memcpy(header + 36, "data", 4);
    put32(header + 40, data);
    // The header is rewritten in place; the samples go on at the end.
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, HeaderBytes, file_) == HeaderBytes
        && std::fseek(file_, 0, SEEK_END) == 0 && std::fflush(file_) == 0;
}

bool WavWriter::close()
{
    if (!file_)
        return true;
    bool ok = updateHeader();
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    return ok;
}
