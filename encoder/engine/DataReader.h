#pragma once
// The input's "data" chunk as a conversion reads it: its stated length at most, or, for a stream,
// on to its end whatever its size says.

#include "engine/BufferedFile.h"

#include <cstdint>
#include <optional>

class DataReader {
public:
    // `input` is positioned at the first data byte and outlives the reader.
    DataReader(BufferedFile& input, std::uint32_t length, bool toEnd);

    // Up to `size` bytes into `into`: the bytes read, 0 at the end of the data, none on a read error.
    [[nodiscard]] std::optional<std::uint32_t> Read(std::uint8_t* into, std::uint32_t size);

private:
    BufferedFile& input_;
    std::uint32_t remaining_;
    bool toEnd_;
};
