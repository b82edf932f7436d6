/*
 * Runs input through a manager stream the way a program would: open, size, prepare, convert in a
 * loop, unprepare, close. The two format helpers give the PCM headers that such a run needs.
 * Failures are reported to the running test rather than returned.
 */
#include "acm/tests/ConversionLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

WaveFormat pcmFormat(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits)
{
    // For stereo at 16 bits this is 2 * 16 / 8 = 4, so 44100 Hz makes 176400 bytes per second.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    return WaveFormat{WaveFormatTagPcm, channels, rate, rate * align, align, bits, 0};
}

WaveFormat suggestedPcm(std::span<const std::uint8_t> source)
{
    std::array<std::uint8_t, 64> buffer{};
    buffer[0] = WaveFormatTagPcm;
    EXPECT_EQ(acmFormatSuggest(source, buffer, ACM_FORMATSUGGESTF_WFORMATTAG), AcmResult::Ok);
    // 64 bytes are enough for a header, so there is a value here even after a failed suggestion.
    return *WaveFormat::fromBytes(buffer);
}

std::vector<std::uint8_t> convertAll(std::span<const std::uint8_t> source, std::span<const std::uint8_t> destination,
                                     std::span<const std::uint8_t> input, std::uint32_t block,
                                     std::uint32_t destinationSize)
{
    std::vector<std::uint8_t> output;
    AcmStreamHandle stream;
    if (acmStreamOpen(stream, source, destination, ACM_STREAMOPENF_NONREALTIME) != AcmResult::Ok) {
        ADD_FAILURE() << "no stream";
        return output;
    }
    std::uint32_t size = destinationSize;
    if (size == 0) {
        EXPECT_EQ(acmStreamSize(stream, block, size, ACM_STREAMSIZEF_SOURCE), AcmResult::Ok);
    }
    // The header points into both vectors, so they must not be resized before it is unprepared. It
    // is prepared with the full block because later lengths may not exceed the prepared one.
    std::vector<std::uint8_t> sourceBuffer(block), destinationBuffer(size);
    AcmStreamHeader header;
    header.source = sourceBuffer.data();
    header.sourceLength = block;
    header.destination = destinationBuffer.data();
    header.destinationLength = size;
    EXPECT_EQ(acmStreamPrepareHeader(stream, header), AcmResult::Ok);

    std::size_t read = std::min<std::size_t>(block, input.size());
    std::ranges::copy(input.first(read), sourceBuffer.begin());
    header.sourceLength = static_cast<std::uint32_t>(read);
    std::size_t n = read;
    for (;;) {
        // `n` counts the bytes added last: empty input therefore starts with the end flag at once.
        EXPECT_EQ(acmStreamConvert(stream, header, n == 0 ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN),
                  AcmResult::Ok);
        if (n == 0 && header.destinationLengthUsed == 0)
            break;
        output.insert(output.end(), destinationBuffer.begin(),
                      destinationBuffer.begin() + header.destinationLengthUsed);
        const std::uint32_t leftover = header.sourceLength - header.sourceLengthUsed;
        std::copy_n(sourceBuffer.begin() + header.sourceLengthUsed, leftover, sourceBuffer.begin());
        // Refills no more than was used, so the block can't overflow. With 3000 bytes of input and
        // 2000 of the first 2048 used, 48 are left over, 952 are added, and the next length is
        // 1000.
        n = std::min<std::size_t>(header.sourceLengthUsed, input.size() - read);
        std::ranges::copy(input.subspan(read, n), sourceBuffer.begin() + leftover);
        read += n;
        header.sourceLength = leftover + static_cast<std::uint32_t>(n);
    }
    EXPECT_EQ(acmStreamUnprepareHeader(stream, header), AcmResult::Ok);
    EXPECT_EQ(acmStreamClose(stream), AcmResult::Ok);
    return output;
}
