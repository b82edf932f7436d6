#include "acm/Layer3FormatChoice.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace {

// These are the MPEG-1 and the low-rate bit rates together. No sample rate has them all: 320 needs
// MPEG-1, while 8 and 144 exist only at the low rates.
constexpr std::array StandardBitrates = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 192, 224, 256, 320};
constexpr int StereoFirstFromKbps = 48;
// choose() relies on the descending order to meet the highest usable rate first.
constexpr std::array MpegRates = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000}; // descending
// Samples a decoder holds back before its first output, on top of the encoder's delay.
constexpr int DecoderDelay = 529;

std::string grouped(unsigned value)
{
    std::string digits = std::to_string(value);
    // Working from the right keeps the positions still to come valid: 44100 gets its comma at 2
    // and becomes "44,100". A number of three digits or fewer gets none.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

} // namespace

std::string describeLayer3Format(const MpegLayer3Format& format)
{
    return std::to_string(format.wave.avgBytesPerSec / 125) + " kBit/s, " + grouped(format.wave.samplesPerSec) + " Hz, "
         + (format.wave.channels == 2 ? "Stereo" : "Mono");
}

namespace {

MpegLayer3Format formatOf(const LameEncoder& encoder, int channels)
{
    // Rates are read back from the encoder, since LAME may have picked them itself. For 128 kbit/s
    // at 44,100 Hz the block size below is 1152 / 8 * 128 * 1000 / 44100 = 417.
    const int kbps = encoder.bitrateKbps();
    const int rate = encoder.outputRate();
    MpegLayer3Format format;
    format.wave = WaveFormat{WaveFormatTagMpegLayer3,
                             static_cast<std::uint16_t>(channels),
                             static_cast<std::uint32_t>(rate),
                             static_cast<std::uint32_t>(kbps * 125),
                             1,
                             0,
                             MpegLayer3Format::ExtraSize};
    format.id = MpegLayer3Format::IdMpeg;
    format.flags = MpegLayer3Format::FlagPaddingIso;
    // The length of a frame without its padding byte.
    format.blockSize = static_cast<std::uint16_t>(encoder.samplesPerFrame() / 8 * kbps * 1000 / rate);
    format.framesPerBlock = 1;
    format.codecDelay = static_cast<std::uint16_t>(encoder.encoderDelay() + DecoderDelay);
    return format;
}

bool keeps(const LameEncoder* encoder, int kbps)
{
    // LAME may move to a neighbouring bit rate instead of failing, so a successful setup alone
    // proves nothing.
    return encoder && encoder->bitrateKbps() == kbps;
}

// LAME's choice of sample rate for the bit rate; when that rate can't carry the bit rate, the
// highest lower MPEG rate that can.
std::optional<MpegLayer3Format> choose(const WaveFormat& pcm, int channels, int kbps)
{
    LameSetup setup{static_cast<int>(pcm.samplesPerSec), pcm.channels, channels, 0, kbps};
    const auto best = LameEncoder::create(setup);
    if (!best)
        return std::nullopt;
    if (keeps(best.get(), kbps))
        return formatOf(*best, channels);
    // If LAME chose 44,100 Hz for 144 kbit/s, the next try is 32,000 Hz, still MPEG-1 and without
    // that bit rate, and then 24,000 Hz, which has it.
    for (const int rate : MpegRates) {
        if (rate >= best->outputRate())
            continue;
        setup.outputRate = rate;
        if (const auto lower = LameEncoder::create(setup); keeps(lower.get(), kbps) && lower->outputRate() == rate)
            return formatOf(*lower, channels);
    }
    return std::nullopt;
}

// Runs work(0) .. work(count - 1), side by side on the cores: each probe of LAME's choice is a set-up
// of an encoder of its own (its tables, about 0.4 ms), and a list asks for some forty. The first
// runs alone, before the others, since LAME fills tables shared by all its encoders on its first set-up.
void forEachOnTheCores(std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count == 0)
        return;
    work(0);
    std::atomic<std::size_t> next{1};
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    const std::size_t helpers = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), count) - 1;
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(worker);
    worker();
}

} // namespace

bool isEncodablePcm(const WaveFormat& pcm)
{
    const bool sampleSize = pcm.bitsPerSample == 8 || pcm.bitsPerSample == 16 || pcm.bitsPerSample == 24
                         || pcm.bitsPerSample == 32;
    // The block align test admits tightly packed samples only, such as 6 bytes for 24-bit stereo.
    // LameCodecStream depends on this: it divides by the block align and steps through the source
    // by sample size.
    return pcm.formatTag == WaveFormatTagPcm && (pcm.channels == 1 || pcm.channels == 2) && sampleSize
        && pcm.blockAlign == pcm.channels * pcm.bitsPerSample / 8 && pcm.samplesPerSec >= 8000
        && pcm.samplesPerSec <= 48000;
}

std::vector<Layer3Choice> layer3FormatsFor(const WaveFormat& pcm)
{
    std::vector<Layer3Choice> choices;
    if (!isEncodablePcm(pcm))
        return choices;
    struct Probe {
        int kbps;
        int channels;
        std::optional<MpegLayer3Format> format;
    };
    std::vector<Probe> probes;
    for (const int kbps : StandardBitrates) {
        // Stereo first where a rate carries two channels well, so that a preset that takes the first
        // of equal rates keeps a stereo input stereo; mono first below, where one channel sounds better.
        const bool stereoFirst = kbps >= StereoFirstFromKbps && pcm.channels == 2;
        for (const int channels : stereoFirst ? std::array{2, 1} : std::array{1, 2})
            if (channels <= pcm.channels)
                probes.push_back({kbps, channels, std::nullopt});
    }
    forEachOnTheCores(probes.size(), [&](std::size_t i) { probes[i].format = choose(pcm, probes[i].channels, probes[i].kbps); });
    for (const Probe& probe : probes)
        if (probe.format)
            choices.push_back({*probe.format, describeLayer3Format(*probe.format)});
    return choices;
}

std::unique_ptr<LameEncoder> encoderFor(const WaveFormat& pcm, const MpegLayer3Format& format)
{
    const auto& out = format.wave;
    const bool mpegRate = std::ranges::find(MpegRates, static_cast<int>(out.samplesPerSec)) != MpegRates.end();
    // Of the wanted format, only channels, sample rate and byte rate count. 16,000 bytes a second
    // is 128 kbit/s; 16,001 is no whole number of kbit/s and is refused, as is a rate above the
    // input's.
    if (!isEncodablePcm(pcm) || out.channels < 1 || out.channels > pcm.channels || out.avgBytesPerSec % 125 != 0
        || out.samplesPerSec > pcm.samplesPerSec || !mpegRate)
        return nullptr;
    const int kbps = static_cast<int>(out.avgBytesPerSec / 125);
    auto encoder = LameEncoder::create(LameSetup{static_cast<int>(pcm.samplesPerSec), pcm.channels, out.channels,
                                                 static_cast<int>(out.samplesPerSec), kbps});
    // A stream at another rate than asked for would contradict the format the caller holds, so
    // such an encoder is discarded.
    if (!keeps(encoder.get(), kbps) || encoder->outputRate() != static_cast<int>(out.samplesPerSec))
        return nullptr;
    return encoder;
}
