// The default output module: the sound card, through the audio output layer. A library of its own
// (libxaudio-soundcard), which the decoding library loads only when a sound card output opens, so
// that a program that only writes WAVE files never loads Qt Multimedia.
#include "audio/AudioOutput.h"
#include "xaudio/lib/PcmOutput.h"

namespace {
class SoundCardOutput final : public PcmOutput {
public:
    bool setFormat(long rate, int channels, std::string& error) override
    {
        const QAudioFormat format = pcm16Format(static_cast<int>(rate), channels);
        if (stream_ && stream_->format() == format)
            return true;
        return attempt(error, [&] {
            if (stream_)
                stream_->drain(); // the end of the previous input is heard first
            stream_.reset();
            stream_ = std::make_unique<AudioStream>(format);
        });
    }

    bool write(const void* data, size_t size, std::string& error) override
    {
        return usable(error)
            && attempt(error, [&] { stream_->write(static_cast<const char*>(data), static_cast<qint64>(size)); });
    }

    bool finishInput(std::string& error) override
    {
        return usable(error) && attempt(error, [&] { stream_->drain(); });
    }

    void pause() override { quietly(&AudioStream::pause); }
    void resume() override { quietly(&AudioStream::resume); }
    void discard() override { quietly(&AudioStream::discard); }

    bool close(std::string&) override
    {
        stream_.reset();
        return true;
    }

private:
    template <typename F>
    bool attempt(std::string& error, F call)
    {
        try {
            call();
            return true;
        } catch (const AudioError& e) {
            error = e.what();
            stream_.reset();
            return false;
        }
    }

    bool usable(std::string& error)
    {
        if (!stream_)
            error = "the sound card output has failed";
        return stream_ != nullptr;
    }

    void quietly(void (AudioStream::*call)())
    {
        std::string ignored; // a failed device is told by the next write
        if (stream_)
            attempt(ignored, [&] { (stream_.get()->*call)(); });
    }

    std::unique_ptr<AudioStream> stream_;
};
} // namespace

extern "C" __attribute__((visibility("default"))) PcmOutput* xaudio_open_sound_card_output(std::string& error)
{
    auto output = std::make_unique<SoundCardOutput>();
    // The device is opened now, so that a missing one is told at once.
    if (!output->setFormat(44100, 2, error))
        return nullptr;
    return output.release();
}
