#include "riff/WaveWriter.h"

#include "riff/SizeLimit.h"
#include "riff/Source.h"
#include "riff/WaveFacts.h"

#include <cstring>

namespace riff {

namespace {

constexpr std::size_t FormatBytes = 16;

void put16(unsigned char* p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

void put32(unsigned char* p, std::uint32_t v)
{
    put16(p, v & 0xffff);
    put16(p + 2, (v >> 16) & 0xffff);
}

} // namespace

bool WaveWriter::open(const std::string& path, std::string& error)
{
    path_ = path;
    rate_ = 44100;
    channels_ = 2;
    expected_ = 0;
    trailer_.clear();
    started_ = false;
    held_ = {};
    checkFailure_.clear();
    chunks_.reset();
    switch (file_.Open(path)) {
    case ReplacingFile::Opened::InUse: error = "in use by another writer"; return false;
    case ReplacingFile::Opened::Failed: error = std::strerror(file_.Error()); return false;
    case ReplacingFile::Opened::Yes: break;
    }
    return true;
}

void WaveWriter::setFormat(long rate, int channels)
{
    rate_ = rate;
    channels_ = channels;
}

bool WaveWriter::start()
{
    if (started_)
        return true;
    started_ = true;
    unsigned char format[FormatBytes];
    put16(format, 1); // PCM
    put16(format + 2, unsigned(channels_));
    put32(format + 4, std::uint32_t(rate_));
    put32(format + 8, std::uint32_t(rate_) * blockAlign());
    put16(format + 12, blockAlign());
    put16(format + 14, 16);
    if (streaming()) {
        unsigned char header[12 + 8 + FormatBytes + 8];
        std::memcpy(header, "RIFF\xff\xff\xff\xffWAVEfmt ", 16);
        put32(header + 16, FormatBytes);
        std::memcpy(header + 20, format, FormatBytes);
        std::memcpy(header + 36, "data\xff\xff\xff\xff", 8);
        data_ = Chunk{fourCC("data"), 0, 0, sizeof header};
        return file_.Write(header, sizeof header) || giveUp();
    }
    const Form kind = needsRf64(expected_ + trailer_.size()) ? Form::Rf64 : Form::Riff;
    Chunk fmt;
    if (!chunks_.createForm(form_, fourCC("WAVE"), kind) || !chunks_.createChunk(fmt, fourCC("fmt "))
        || !chunks_.write(format, sizeof format) || !chunks_.ascend(fmt) || !chunks_.createChunk(data_, fourCC("data"))
        || !updateHeader())
        return giveUp();
    return true;
}

std::uint64_t WaveWriter::dataBytes() const
{
    return file_.Size() - data_.dataOffset;
}

bool WaveWriter::sizesWritten()
{
    return !refresh_.due() || updateHeader();
}

bool WaveWriter::write(const void* data, std::size_t size)
{
    if (!file_.IsOpen() || !start())
        return false;
    if (!(streaming() ? file_.Write(data, size) : chunks_.write(data, size)))
        return giveUp();
    return sizesWritten();
}

unsigned char* WaveWriter::space(std::size_t size)
{
    if (!file_.IsOpen() || !start())
        return nullptr;
    unsigned char* room = streaming() ? file_.Space(size) : chunks_.space(size);
    if (!room && file_.Failed())
        giveUp();
    return room;
}

bool WaveWriter::append(std::size_t size)
{
    if (!file_.IsOpen() || !start())
        return false;
    if (!(streaming() ? file_.Append(size) : chunks_.append(size)))
        return giveUp();
    return sizesWritten();
}

bool WaveWriter::updateHeader()
{
    if (!file_.IsOpen() || !start())
        return false;
    if (streaming()) {
        refresh_.done();
        return file_.Flush() || giveUp(); // what was sent stays as it was sent
    }
    chunks_.setSampleCount(dataBytes() / blockAlign());
    if (!chunks_.writeSizeSoFar(data_) || !chunks_.writeSizeSoFar(form_))
        return giveUp();
    refresh_.done();
    return true;
}

bool WaveWriter::sync()
{
    return updateHeader() && (file_.StillThere() || giveUp());
}

bool WaveWriter::close()
{
    if (!file_.IsOpen())
        return !file_.Failed() && checkFailure_.empty() && chunks_.error() == 0;
    if (!start())
        return false;
    const std::uint64_t samples = dataBytes();
    const Held written{samples / blockAlign(), blockAlign(), unsigned(rate_)};
    if (streaming()) {
        held_ = written;
        return file_.Commit() || giveUp();
    }
    chunks_.setSampleCount(samples / blockAlign());
    // A chunk starts at an even offset: an odd count of sample bytes gets its pad byte.
    if (!chunks_.ascend(data_) || (!trailer_.empty() && !chunks_.write(trailer_.data(), trailer_.size()))
        || !chunks_.ascend(form_))
        return giveUp();
    // A device can't be read back: it holds what it was given.
    if (file_.InPlace())
        held_ = written;
    else if (!check(samples))
        return giveUp();
    return file_.Commit() || giveUp();
}

bool WaveWriter::check(std::uint64_t samples)
{
    WrittenFileSource source(file_);
    const WaveFacts facts = readWaveFacts(source);
    checkFailure_ = wrongWithWrittenWave(facts, samples);
    if (checkFailure_.empty()
        && (facts.formatTag != 1 || facts.channels != channels_ || facts.bits != 16
            || facts.sampleRate != std::uint32_t(rate_) || unsigned(facts.blockAlign) != blockAlign()))
        checkFailure_ = "does not hold the format it was written in";
    if (!checkFailure_.empty())
        return false;
    held_ = {facts.dataSize / unsigned(facts.blockAlign), unsigned(facts.blockAlign), facts.sampleRate};
    return true;
}

void WaveWriter::discard()
{
    file_.Discard();
}

bool WaveWriter::giveUp()
{
    // Never put in place, the temporary file goes; the path keeps what it had.
    file_.Discard();
    return false;
}

std::string WaveWriter::failure() const
{
    if (!checkFailure_.empty())
        return "\"" + path_ + "\" " + checkFailure_;
    return "cannot write \"" + path_ + "\": " + std::strerror(chunks_.error());
}

} // namespace riff
