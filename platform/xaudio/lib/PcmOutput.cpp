/*
 * Selects the output module by the name's prefix; the path passed on is what follows "wav:", so
 * "wav:/tmp/a.wav" opens /tmp/a.wav.
 */
#include "xaudio/lib/PcmOutput.h"

std::unique_ptr<PcmOutput> openWavFileOutput(const std::string& path, std::string& error);
std::unique_ptr<PcmOutput> openSoundCardOutput(std::string& error);

std::unique_ptr<PcmOutput> openPcmOutput(const std::string& name, std::string& error)
{
    constexpr std::string_view WavPrefix = "wav:";
    if (name.starts_with(WavPrefix))
        return openWavFileOutput(name.substr(WavPrefix.size()), error);
    return openSoundCardOutput(error);
}
