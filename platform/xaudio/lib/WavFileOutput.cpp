// The "wav:" output module.
#include "xaudio/lib/InfoChunk.h"
#include "xaudio/lib/PcmOutput.h"

#include "riff/WaveWriter.h"

namespace {
class WavFileOutput final : public PcmOutput {
public:
    bool open(const std::string& path, std::string& error) { return writer_.open(path, error); }

    bool setFormat(long rate, int channels, std::string&) override
    {
        // The file keeps the format of its first input.
        if (!haveFormat_)
            writer_.setFormat(rate, channels);
        haveFormat_ = true;
        return true;
    }

    void expectLength(unsigned long long bytes) override
    {
        // Its form is chosen for the first input, before its first samples.
        if (!haveLength_)
            writer_.expectDataBytes(bytes);
        haveLength_ = true;
    }

    void setTags(const SourceTags& tags) override
    {
        // Like its format, the file keeps the tags of its first input.
        if (!haveTags_)
            writer_.setTrailer(infoListChunk(tags));
        haveTags_ = true;
    }

    bool write(const void* data, size_t size, std::string& error) override
    {
        return taken(writer_.write(data, size), size, error);
    }

    unsigned char* space(size_t size) override { return writer_.space(size); }
    bool commit(size_t size, std::string& error) override { return taken(writer_.append(size), size, error); }

    // The end of an input makes the file valid as it stands, under its temporary name, and finds it
    // still there: it goes in place when the output closes, once it has passed its check.
    bool finishInput(std::string& error) override { return !samplesWritten_ || writer_.sync() || fail(error); }
    // An input that broke off (the output wants whole inputs only) leaves nothing: the path keeps what
    // it had, or stays free.
    void abandonInput() override
    {
        writer_.discard();
        samplesWritten_ = false;
    }
    // A pause may be resumed: the file stays under its temporary name, valid as it stands.
    void pause() override { validAsItStands(); }
    void resume() override {}
    // Stopped (or sought, or reset), the same: what was written goes in place when the output closes.
    void discard() override { validAsItStands(); }

    bool close(std::string& error) override
    {
        // An output no sample went into leaves the path as it was (an input that didn't open, or
        // failed before its first frame).
        if (!samplesWritten_) {
            writer_.discard();
            return true;
        }
        // A failure told when it happened is not told again (it would be taken for the next file's).
        if (!writer_.isOpen() && !untold_)
            return true;
        return writer_.close() || fail(error);
    }

    Held held() const override
    {
        const riff::WaveWriter::Held& file = writer_.held();
        return {file.frames, file.blockAlign, file.sampleRate};
    }

private:
    bool taken(bool written, size_t size, std::string& error)
    {
        if (!written)
            return fail(error);
        samplesWritten_ = samplesWritten_ || size > 0;
        return true;
    }

    bool fail(std::string& error)
    {
        error = writer_.failure();
        return false;
    }

    void validAsItStands() { untold_ = (samplesWritten_ && writer_.isOpen() && !writer_.updateHeader()) || untold_; }

    riff::WaveWriter writer_;
    bool haveFormat_ = false;
    bool haveLength_ = false;
    bool haveTags_ = false;
    bool samplesWritten_ = false;
    bool untold_ = false; // a pause or a stop could not make the file valid
};
} // namespace

std::unique_ptr<PcmOutput> openWavFileOutput(const std::string& path, std::string& error)
{
    auto output = std::make_unique<WavFileOutput>();
    if (!output->open(path, error)) {
        error = "cannot create \"" + path + "\": " + error;
        return nullptr;
    }
    return output;
}
