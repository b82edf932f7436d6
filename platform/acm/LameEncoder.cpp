#include "acm/LameEncoder.h"

#include <lame/lame.h>

#include <cstdarg>

namespace {

// LAME's own console reports would mix into the programs' output.
void ignoreReport(const char*, va_list)
{
}

} // namespace

std::unique_ptr<LameEncoder> LameEncoder::create(const LameSetup& setup)
{
    lame_t flags = lame_init();
    if (!flags)
        return nullptr;
    // The handle gets its owner before any setting is made, so the early return below closes it
    // too. The constructor is private, which rules out std::make_unique.
    std::unique_ptr<LameEncoder> encoder(new LameEncoder(flags, setup.inputChannels));
    lame_set_errorf(flags, ignoreReport);
    lame_set_debugf(flags, ignoreReport);
    lame_set_msgf(flags, ignoreReport);
    lame_set_in_samplerate(flags, setup.inputRate);
    lame_set_num_channels(flags, setup.inputChannels);
    lame_set_out_samplerate(flags, setup.outputRate);
    lame_set_mode(flags, setup.outputChannels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(flags, vbr_off);
    lame_set_brate(flags, setup.bitrateKbps);
    lame_set_quality(flags, 2);
    lame_set_bWriteVbrTag(flags, 0);
    lame_set_write_id3tag_automatic(flags, 0);
    // This call settles the values the getters report, so the settings have to come before it.
    if (lame_init_params(flags) < 0)
        return nullptr;
    return encoder;
}

LameEncoder::LameEncoder(lame_global_struct* flags, int inputChannels)
    : flags_(flags)
    , inputChannels_(inputChannels)
{
}

void LameEncoder::Close::operator()(lame_global_struct* flags) const
{
    lame_close(flags);
}

int LameEncoder::outputRate() const
{
    return lame_get_out_samplerate(flags_.get());
}

int LameEncoder::bitrateKbps() const
{
    return lame_get_brate(flags_.get());
}

int LameEncoder::outputChannels() const
{
    return lame_get_mode(flags_.get()) == MONO ? 1 : 2;
}

int LameEncoder::samplesPerFrame() const
{
    return lame_get_framesize(flags_.get());
}

int LameEncoder::encoderDelay() const
{
    return lame_get_encoder_delay(flags_.get());
}

int LameEncoder::encoderPadding() const
{
    return lame_get_encoder_padding(flags_.get());
}

int LameEncoder::lowpassHz() const
{
    return lame_get_lowpassfreq(flags_.get());
}

int LameEncoder::tagQuality() const
{
    return 100 - 10 * lame_get_VBR_q(flags_.get()) - lame_get_quality(flags_.get());
}

const char* LameEncoder::version()
{
    return get_lame_very_short_version();
}

int LameEncoder::encode(const int* samples, int frames, std::uint8_t* out, int outSize)
{
    // The interleaved call reads two samples per frame and would run past a mono buffer, so mono
    // goes in as separate channels, both pointing to the same samples.
    if (inputChannels_ == 2)
        return lame_encode_buffer_interleaved_int(flags_.get(), samples, frames, out, outSize);
    return lame_encode_buffer_int(flags_.get(), samples, samples, frames, out, outSize);
}

int LameEncoder::flush(std::uint8_t* out, int outSize)
{
    return lame_encode_flush(flags_.get(), out, outSize);
}
