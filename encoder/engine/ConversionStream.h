#pragma once
// A non-real-time conversion stream of the compression manager from the input's PCM format to a
// Layer-3 format, with its source and destination buffers and its prepared header. The source
// buffer is filled from the input's data and keeps what a conversion leaves for the next one.

#include "acm/Acm.h"
#include "engine/DataReader.h"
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
    // Keeps the source bytes the last conversion left unused and fills the rest of the block from
    // `data`: the bytes read, 0 at the end of the data, none on a read error.
    [[nodiscard]] std::optional<std::uint32_t> Fill(DataReader& data);
    // Converts the source bytes, whole blocks only; with `end` the codec also gives out what it still
    // holds.
    bool Convert(bool end);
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
    std::uint32_t pending_ = 0; // source bytes in the buffer
};
