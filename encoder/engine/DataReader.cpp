#include "engine/DataReader.h"

#include <algorithm>

DataReader::DataReader(BufferedFile& input, std::uint32_t length, bool toEnd)
    : input_(input)
    , remaining_(length)
    , toEnd_(toEnd)
{
}

std::optional<std::uint32_t> DataReader::Read(std::uint8_t* into, std::uint32_t size)
{
    const auto n = input_.Read(into, toEnd_ ? size : std::min(size, remaining_));
    if (!n)
        return std::nullopt;
    const auto read = static_cast<std::uint32_t>(*n);
    if (!toEnd_)
        remaining_ -= read;
    return read;
}
