#include "xaudio/lib/WavWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {
constexpr unsigned HeaderBytes = 44;
// How long the header's sizes may lag behind the samples while a file is written.
constexpr std::chrono::seconds HeaderInterval{2};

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

WavWriter::~WavWriter()
{
    // The result is lost here; an owner that wants to know of a failure calls close() itself, and
    // one that doesn't want the file calls discard() first.
    close();
}

bool WavWriter::open(const std::string& path, std::string& error)
{
    close();
    path_ = path;
    rate_ = 44100;
    channels_ = 2;
    trailer_.clear();
    trailerBytes_ = 0;
    streamStarted_ = false;
    switch (file_.Open(path)) {
    case ReplacingFile::Opened::InUse: error = "in use by another writer"; return false;
    case ReplacingFile::Opened::Failed: error = std::strerror(file_.Error()); return false;
    case ReplacingFile::Opened::Yes: break;
    }
    if (streaming())
        return true; // the header waits for the format, which comes before the first samples
    const unsigned char placeholder[HeaderBytes] = {};
    if (!file_.Write(placeholder, HeaderBytes) || !updateHeader()) {
        error = errorText();
        return false;
    }
    return true;
}

void WavWriter::setFormat(long rate, int channels)
{
    // Only stored; the next updateHeader() puts it into the file.
    rate_ = rate;
    channels_ = channels;
}

bool WavWriter::startStream()
{
    if (streamStarted_)
        return true;
    streamStarted_ = true;
    constexpr unsigned long Unknown = std::numeric_limits<unsigned int>::max();
    unsigned char header[HeaderBytes];
    fillHeader(header, Unknown, Unknown);
    return file_.Write(header, HeaderBytes) || giveUp();
}

bool WavWriter::write(const void* data, size_t size)
{
    if (!file_.IsOpen() || (streaming() && !startStream()))
        return false;
    if (!file_.Write(data, size))
        return giveUp();
    return headerCurrentEnough() || updateHeader();
}

unsigned char* WavWriter::space(size_t size)
{
    if (!file_.IsOpen() || (streaming() && !startStream()))
        return nullptr;
    unsigned char* room = file_.Space(size);
    if (!room && file_.Failed())
        giveUp();
    return room;
}

bool WavWriter::append(size_t size)
{
    if (!file_.IsOpen())
        return false;
    if (!file_.Append(size))
        return giveUp();
    return headerCurrentEnough() || updateHeader();
}

bool WavWriter::headerCurrentEnough() const
{
    return std::chrono::steady_clock::now() - headerWritten_ < HeaderInterval;
}

bool WavWriter::updateHeader()
{
    if (!file_.IsOpen())
        return false;
    if (streaming()) {
        headerWritten_ = std::chrono::steady_clock::now();
        return file_.Flush(); // what was sent stays as it was sent
    }
    // Past 4 GiB the sizes can't be told; they are left at their largest, as other writers do.
    constexpr unsigned long long MaxData = std::numeric_limits<unsigned int>::max() - (HeaderBytes - 8);
    const unsigned long long samples = file_.Size() - HeaderBytes - trailerBytes_;
    const auto data = static_cast<unsigned long>(std::min(samples, MaxData));
    const auto riff = static_cast<unsigned long>(
        std::min<unsigned long long>(file_.Size() - 8, std::numeric_limits<unsigned int>::max()));
    unsigned char header[HeaderBytes];
    fillHeader(header, riff, data);
    if (!file_.WriteAt(0, header, HeaderBytes))
        return giveUp();
    headerWritten_ = std::chrono::steady_clock::now();
    return true;
}

void WavWriter::fillHeader(unsigned char* header, unsigned long riff, unsigned long data) const
{
    const unsigned blockAlign = static_cast<unsigned>(channels_) * 2;
    std::memcpy(header, "RIFF", 4);
    put32(header + 4, riff);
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
}

bool WavWriter::publish()
{
    return updateHeader() && file_.Publish();
}

bool WavWriter::close()
{
    if (!file_.IsOpen())
        return !file_.Failed();
    if (!trailer_.empty() && trailerBytes_ == 0 && !streaming()) {
        // A chunk starts at an even offset: an odd count of sample bytes gets its pad byte.
        const std::string pad((file_.Size() - HeaderBytes) % 2, '\0');
        const std::string tail = pad + trailer_;
        if (!file_.Write(tail.data(), tail.size()))
            return giveUp();
        trailerBytes_ = tail.size();
    }
    return updateHeader() && file_.Commit();
}

void WavWriter::discard()
{
    file_.Discard();
}

bool WavWriter::giveUp()
{
    // Unpublished, the temporary file goes; published, the file keeps its last valid header.
    file_.Discard();
    return false;
}

std::string WavWriter::errorText() const
{
    return std::strerror(file_.Error());
}
