// Fuzz target: the input as Layer-3 data through our codec's decoding stream, in pieces as the wave
// mapper and the programs' conversion loops hand them over: whole frames under the block-align flag,
// the rest moved to the front, then the end flag until nothing more comes.

#include "acm/Acm.h"
#include "acm/Layer3Frame.h"
#include "acm/WaveFormat.h"

#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

// The Layer-3 format of the input's first frame header, so that real streams decode; 44,100 Hz
// stereo when there is none.
MpegLayer3Format formatFor(std::span<const std::uint8_t> input)
{
    std::uint32_t rate = 44100;
    std::uint16_t channels = 2;
    for (std::size_t at = 0; at + 4 <= input.size(); ++at) {
        if (const auto frame = ReadLayer3FrameHeader(input.data() + at, input.size() - at)) {
            rate = static_cast<std::uint32_t>(frame->rate);
            channels = static_cast<std::uint16_t>(frame->channels);
            break;
        }
    }
    MpegLayer3Format format;
    format.wave = WaveFormat{WaveFormatTagMpegLayer3, channels, rate, 16000, 1, 0, MpegLayer3Format::ExtraSize};
    format.id = MpegLayer3Format::IdMpeg;
    format.blockSize = 417;
    format.framesPerBlock = 1;
    return format;
}

} // namespace

// The codec reads its edition from the settings: they are kept in the fuzzer's own folder.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::KeepSettingsInFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span input(data, size);
    const auto layer3 = formatFor(input).toBytes();
    std::array<std::uint8_t, 64> pcmBuffer{};
    pcmBuffer[0] = WaveFormatTagPcm;
    FUZZ_CHECK(acmFormatSuggest(layer3, pcmBuffer, ACM_FORMATSUGGESTF_WFORMATTAG) == AcmResult::Ok);
    const WaveFormat pcm = *WaveFormat::fromBytes(pcmBuffer);
    AcmStreamHandle stream;
    FUZZ_CHECK(acmStreamOpen(stream, layer3, pcm.toBytes(), ACM_STREAMOPENF_NONREALTIME) == AcmResult::Ok);

    // The programs' block of 2048 bytes, or a small one that cuts every frame.
    const std::uint32_t block = size % 2 ? 2048 : static_cast<std::uint32_t>(1 + size % 700);
    std::uint32_t destinationSize = 0;
    FUZZ_CHECK(acmStreamSize(stream, block, destinationSize, ACM_STREAMSIZEF_SOURCE) == AcmResult::Ok);
    FUZZ_CHECK(destinationSize >= pcm.blockAlign);
    std::vector<std::uint8_t> source(block), destination(destinationSize);
    AcmStreamHeader header;
    header.source = source.data();
    header.sourceLength = block;
    header.destination = destination.data();
    header.destinationLength = destinationSize;
    FUZZ_CHECK(acmStreamPrepareHeader(stream, header) == AcmResult::Ok);

    std::size_t read = std::min<std::size_t>(block, size);
    std::copy_n(data, read, source.begin());
    header.sourceLength = static_cast<std::uint32_t>(read);
    std::size_t n = read;
    bool ended = false;
    for (;;) {
        const std::uint32_t length = header.sourceLength;
        ended = ended || n == 0;
        FUZZ_CHECK(acmStreamConvert(stream, header, ended ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN)
                   == AcmResult::Ok);
        FUZZ_CHECK(header.sourceLengthUsed <= length);
        FUZZ_CHECK(header.destinationLengthUsed <= destinationSize);
        FUZZ_CHECK(header.destinationLengthUsed % pcm.blockAlign == 0);
        // A whole block of 2048 bytes always holds something to take: a frame is shorter.
        FUZZ_CHECK(ended || length < 2048 || header.sourceLengthUsed > 0);
        if (ended) {
            FUZZ_CHECK(header.sourceLengthUsed == length); // the end takes everything
            if (header.destinationLengthUsed == 0)
                break;
        }
        const std::uint32_t leftover = length - header.sourceLengthUsed;
        std::memmove(source.data(), source.data() + header.sourceLengthUsed, leftover);
        // A block too small for a frame takes nothing and the end comes early; nothing is read after it.
        n = ended ? 0 : std::min<std::size_t>(header.sourceLengthUsed, size - read);
        std::copy_n(data + read, n, source.begin() + leftover);
        read += n;
        header.sourceLength = leftover + static_cast<std::uint32_t>(n);
    }
    FUZZ_CHECK(acmStreamUnprepareHeader(stream, header) == AcmResult::Ok);
    FUZZ_CHECK(acmStreamClose(stream) == AcmResult::Ok);
    return 0;
}
