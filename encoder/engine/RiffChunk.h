#pragma once
// A RIFF chunk descriptor as the reader and the writer keep it.

#include <cstdint>

struct RiffChunk {
    std::uint32_t id = 0;
    std::uint32_t size = 0;      // of the contents, without the pad byte
    std::uint32_t formType = 0;  // "RIFF" chunks only
    std::int64_t dataOffset = 0; // file position of the contents (of the form type for "RIFF")
};

// A four-character code as it lies in a file, read as a little-endian number.
constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8
         | std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}
