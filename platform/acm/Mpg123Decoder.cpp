/*
 * Keeps one libmpg123 feed handle, fixed to a single output format, and turns pieces of a stream
 * into PCM with it. create() hands out a decoder only after every format and open step has worked;
 * decode() then feeds the library and drains it. An error while doing so leads to restart(), which
 * reopens the same handle without setting the format again.
 */
#include "acm/Mpg123Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace {

// What one read asks for: more than the largest frame gives (1152 stereo samples).
constexpr std::size_t ReadBytes = 16384;

} // namespace

std::unique_ptr<Mpg123Decoder> Mpg123Decoder::create(long rate, int channels)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });

    if (channels != 1 && channels != 2)
        return nullptr;
    int code = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &code);
    if (!handle)
        return nullptr;
    // Owned from here on, so the early return below also closes and deletes the handle.
    std::unique_ptr<Mpg123Decoder> decoder(new Mpg123Decoder(handle));
    const long channelFlag = channels == 1 ? MPG123_FORCE_MONO : MPG123_FORCE_STEREO;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | channelFlag, 0);
    // Junk of any length before the next frame is skipped rather than ending the stream.
    mpg123_param(handle, MPG123_RESYNC_LIMIT, -1, 0);
    // Clears the accepted output formats first, so that the one added next is the only one.
    mpg123_format_none(handle);
    if (mpg123_format(handle, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK
        || mpg123_open_feed(handle) != MPG123_OK)
        return nullptr;
    return decoder;
}

Mpg123Decoder::Mpg123Decoder(mpg123_handle_struct* handle)
    : handle_(handle)
{
}

void Mpg123Decoder::Delete::operator()(mpg123_handle_struct* handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

void Mpg123Decoder::decode(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pcm)
{
    mpg123_handle* handle = handle_.get();
    if (!bytes.empty() && mpg123_feed(handle, bytes.data(), bytes.size()) != MPG123_OK) {
        restart();
        return;
    }
    // Each round grows `pcm` by ReadBytes and cuts it back to what was written. MPG123_NEW_FORMAT
    // only announces a format, so the loop goes on.
    for (;;) {
        const std::size_t at = pcm.size();
        pcm.resize(at + ReadBytes);
        std::size_t done = 0;
        const int code = mpg123_read(handle, pcm.data() + at, ReadBytes, &done);
        pcm.resize(at + done);
        if (code == MPG123_NEED_MORE)
            return;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
            restart();
            return;
        }
    }
}

void Mpg123Decoder::restart()
{
    mpg123_close(handle_.get());
    mpg123_open_feed(handle_.get());
}
