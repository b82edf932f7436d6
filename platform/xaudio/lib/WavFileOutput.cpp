// The "wav:" output module.
#include "xaudio/lib/PcmOutput.h"
#include "xaudio/lib/WavWriter.h"

#include <cerrno>
#include <cstring>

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

    bool write(const void* data, size_t size, std::string& error) override
    {
        return writer_.write(data, size) || fail(error);
    }

    bool finishInput(std::string& error) override { return writer_.updateHeader() || fail(error); }
    void pause() override { writer_.updateHeader(); }
    void resume() override {}
    void discard() override { writer_.updateHeader(); }
    bool close(std::string& error) override { return writer_.close() || fail(error); }

private:
    bool fail(std::string& error)
    {
        error = "cannot write \"" + writer_.path() + "\": " + std::strerror(errno);
        return false;
    }

    WavWriter writer_;
    bool haveFormat_ = false;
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
