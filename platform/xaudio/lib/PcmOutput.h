#pragma once
// Where a player's decoded 16-bit PCM goes: a WAVE file or the sound card. Errors come back as
// false with a text.

#include "xaudio/lib/SourceTags.h"

#include <memory>
#include <string>

class PcmOutput {
public:
    virtual ~PcmOutput() = default;

    // Before the samples of an input; the same format may be given again.
    virtual bool setFormat(long rate, int channels, std::string& error) = 0;
    // About how many bytes of samples the input will give, before its first (0: not known).
    virtual void expectLength(unsigned long long /*bytes*/) {}
    // The tags of the input to carry on, where the output keeps any; before the first samples.
    virtual void setTags(const SourceTags&) {}
    virtual bool write(const void* data, size_t size, std::string& error) = 0;
    // An output with a buffer of its own may offer room in it for `size` bytes, to be filled in place
    // and then taken with commit() (the first `size` bytes of it). Null: write() takes the samples.
    virtual unsigned char* space(size_t /*size*/) { return nullptr; }
    virtual bool commit(size_t /*size*/, std::string& /*error*/) { return false; } // only after space()
    // The input ended: make all of it audible or durable.
    virtual bool finishInput(std::string& error) = 0;
    // The input broke off: what a file holds of it is given up (the path keeps what it had); a
    // sound card plays what it has.
    virtual void abandonInput() {}
    // Playing holds (pause) or stops; a file is made valid as it stands.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Forget what is buffered and not yet played (stop, seek, reset).
    virtual void discard() = 0;
    // Finishes the output; false when what was written could not be completed.
    virtual bool close(std::string& error) = 0;

    // What a closed output holds: the sample frames of a WAVE file as it was checked, the bytes
    // of one and its rate; nothing for the sound card.
    struct Held {
        unsigned long long frames = 0;
        unsigned blockAlign = 0;
        unsigned sampleRate = 0;
    };
    virtual Held held() const { return {}; }
};

// Opens the output module that `name` selects: "wav:" + path for a WAVE file, anything else for
// the sound card. Null with `error` set when it can't be opened.
std::unique_ptr<PcmOutput> openPcmOutput(const std::string& name, std::string& error);
