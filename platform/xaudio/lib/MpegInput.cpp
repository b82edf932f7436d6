#include "xaudio/lib/MpegInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mpg123.h>
#include <mutex>

namespace {
std::string describe(mpg123_handle* mh, int code)
{
    return code == MPG123_ERR && mh ? mpg123_strerror(mh) : mpg123_plain_strerror(code);
}

// Any rate, mono or stereo, as 16-bit: the first frame chooses.
void allowNativeFormats(mpg123_handle* mh)
{
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    mpg123_format_none(mh);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
}
} // namespace

MpegInput::~MpegInput()
{
    mpg123_close(handle_);
    mpg123_delete(handle_);
}

std::unique_ptr<MpegInput> MpegInput::open(const std::string& path, std::string& error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });

    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        error = sizeError.message();
        return nullptr;
    }
    int code = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &code);
    if (!mh) {
        error = mpg123_plain_strerror(code);
        return nullptr;
    }
    std::unique_ptr<MpegInput> input(new MpegInput(mh));
    input->fileBytes_ = bytes;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    allowNativeFormats(mh);
    input->source_ = BufferedSource::open(path, error);
    if (!input->source_)
        return nullptr;
    if ((code = BufferedSource::attach(mh, *input->source_)) != MPG123_OK) {
        error = describe(mh, code);
        return nullptr;
    }
    int encoding = 0;
    if ((code = mpg123_getformat(mh, &input->rate_, &input->channels_, &encoding)) != MPG123_OK) {
        error = code == MPG123_DONE ? "no MPEG audio frame found" : describe(mh, code);
        return nullptr;
    }
    input->tags_ = readSourceTags(mh);
    // From here on one format; frames of another are resampled and mixed to it.
    mpg123_format_none(mh);
    mpg123_format(mh, input->rate_, input->channels_, MPG123_ENC_SIGNED_16);

    const off_t samples = mpg123_length(mh);
    if (samples > 0) {
        input->durationSeconds_ = static_cast<unsigned>(samples / input->rate_);
        input->expectedFrames_ = static_cast<unsigned long long>(samples);
    }
    mpg123_frameinfo2 info{};
    if (mpg123_info2(mh, &info) == MPG123_OK) {
        input->bitrateKbps_ = info.bitrate;
        if (info.vbr == MPG123_ABR)
            input->bitrateKbps_ = info.abr_rate;
        else if (info.vbr == MPG123_VBR && samples > 0)
            input->bitrateKbps_ = static_cast<int>(
                std::lround(8.0 * static_cast<double>(bytes) * input->rate_ / static_cast<double>(samples) / 1000.0));
    }
    return input;
}

MpegInput::Result MpegInput::decode(const unsigned char*& data, size_t& size, std::string& error)
{
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size = 0;
    const int code = mpg123_decode_frame(handle_, &frame, &audio, &size);
    data = audio;
    switch (code) {
    case MPG123_OK: return Result::Samples;
    case MPG123_DONE: return Result::End;
    case MPG123_NEW_FORMAT: {
        // Only the one allowed format can come; read it so that decoding goes on.
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(handle_, &rate, &channels, &encoding);
        size = 0;
        return Result::Samples;
    }
    default: error = describe(handle_, code); return Result::Error;
    }
}

size_t MpegInput::frameRoom()
{
    return mpg123_safe_buffer();
}

MpegInput::Result MpegInput::decodeInto(unsigned char* room, size_t& size, std::string& error)
{
    // For this one frame the library decodes into `room` in place of its buffer, then works on a
    // buffer of ours again: it keeps no pointer into memory that the output may free or reuse.
    if (frameBuffer_.empty())
        frameBuffer_.resize(frameRoom());
    mpg123_replace_buffer(handle_, room, frameRoom());
    const unsigned char* data = nullptr;
    const Result result = decode(data, size, error);
    // Where the format of the frames changes, the library takes a buffer of its own again and
    // decodes into that: the samples are copied out before the buffer goes.
    if (result == Result::Samples && size > 0 && data != room)
        std::memmove(room, data, size);
    mpg123_replace_buffer(handle_, frameBuffer_.data(), frameBuffer_.size());
    return result;
}

unsigned long long MpegInput::bytePosition() const
{
    const off_t position = mpg123_tell_stream(handle_);
    return position > 0 ? static_cast<unsigned long long>(position) : 0;
}

unsigned long long MpegInput::centiseconds() const
{
    const off_t sample = mpg123_tell(handle_);
    return sample > 0 ? static_cast<unsigned long long>(sample) * 100 / static_cast<unsigned long long>(rate_) : 0;
}

bool MpegInput::seek(double fraction)
{
    const off_t length = mpg123_length(handle_);
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    const off_t target = length > 0 ? static_cast<off_t>(clamped * static_cast<double>(length)) : 0;
    return mpg123_seek(handle_, target, SEEK_SET) >= 0;
}
