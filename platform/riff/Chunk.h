#pragma once
// A RIFF chunk as the reader finds it and the writer makes it, and the four-character codes that
// name chunks and forms.

#include <cstdint>
#include <limits>
#include <string>

namespace riff {

// A four-character code as it lies in a file, read as a little-endian number.
constexpr std::uint32_t fourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8
         | std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

// The four characters of a code, for messages and tables.
std::string fourCCText(std::uint32_t code);

struct Chunk {
    std::uint32_t id = 0;
    // Of the contents, without the pad byte; of a form, its form type included. In an "RF64" form,
    // a size that its 32-bit field can't hold is the one its "ds64" chunk gives.
    std::uint64_t size = 0;
    std::uint32_t formType = 0;   // forms ("RIFF", "RF64") only
    std::uint64_t dataOffset = 0; // file position of the contents (of the form type, for a form)

    // Where the next chunk starts: behind the contents and the pad byte that evens an odd size.
    std::uint64_t end() const
    {
        const std::uint64_t padded = size + (size & 1);
        const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
        return padded > most - dataOffset ? most : dataOffset + padded;
    }
};

// A 32-bit size field of an "RF64" form that stands for the 64-bit size in its "ds64" chunk.
constexpr std::uint32_t SizeInDs64 = 0xffffffff;

} // namespace riff
