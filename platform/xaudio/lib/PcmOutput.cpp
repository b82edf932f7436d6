#include "xaudio/lib/PcmOutput.h"

#include <dlfcn.h>

std::unique_ptr<PcmOutput> openWavFileOutput(const std::string& path, std::string& error);

namespace {

// The sound card output is the module libxaudio-soundcard.so beside this library (SoundCardOutput.cpp),
// loaded once and kept: unloading it would take Qt Multimedia's sound-server thread with it.
std::unique_ptr<PcmOutput> openSoundCardOutput(std::string& error)
{
    using Open = PcmOutput* (*)(std::string&);
    static const Open open = []() -> Open {
        Dl_info self{};
        if (!dladdr(reinterpret_cast<const void*>(&openPcmOutput), &self) || !self.dli_fname)
            return nullptr;
        std::string path = self.dli_fname;
        path = path.substr(0, path.rfind('/') + 1) + "libxaudio-soundcard.so";
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        return module ? reinterpret_cast<Open>(dlsym(module, "xaudio_open_sound_card_output")) : nullptr;
    }();
    if (!open) {
        error = "the sound card output could not be loaded";
        return nullptr;
    }
    return std::unique_ptr<PcmOutput>(open(error));
}

} // namespace

std::unique_ptr<PcmOutput> openPcmOutput(const std::string& name, std::string& error)
{
    constexpr std::string_view WavPrefix = "wav:";
    if (name.starts_with(WavPrefix))
        return openWavFileOutput(name.substr(WavPrefix.size()), error);
    return openSoundCardOutput(error);
}
