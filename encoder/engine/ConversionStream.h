#pragma once
// A non-real-time conversion stream of the compression manager from the input's PCM format to a
// Layer-3 format, with its source and destination buffers and its prepared header.

#include "acm/Acm.h"
#include "engine/FormatRecord.h"
#include "engine/PcmFormat.h"

#include <optional>
#include <span>
#include <vector>

class ConversionStream {
public:
    static constexpr std::uint32_t SourceBlockSize = 2048;

    ConversionStream() = default;
    ~ConversionStream();
    ConversionStream(const ConversionStream&) = delete;
    ConversionStream& operator=(const ConversionStream&) = delete;

    bool Open(const PcmFormat& source, const FormatRecord& format);
    // SourceBlockSize bytes to fill before a conversion.
    std::uint8_t* Source() { return source_.data(); }
    // Converts the first `length` source bytes, whole blocks only; with `end` the codec also gives
    // out what it still holds.
    bool Convert(std::uint32_t length, bool end);
    std::uint32_t SourceUsed() const { return header_.sourceLengthUsed; }
    std::span<const std::uint8_t> Produced() const { return {destination_.data(), header_.destinationLengthUsed}; }
    // What the codec has given out so far, with the frame that leads it in a file; nothing from a
    // codec that keeps no tally.
    std::optional<AcmStreamTally> Tally() const;

private:
    AcmStreamHandle stream_;
    AcmStreamHeader header_;
    std::vector<std::uint8_t> source_;
    std::vector<std::uint8_t> destination_;
};
