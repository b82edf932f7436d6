#pragma once
// Writes a RIFF file chunk by chunk. Sizes are written as placeholders when a chunk is created and
// fixed when it is left.

#include "engine/BufferedFile.h"
#include "engine/RiffChunk.h"

class RiffWriter {
public:
    explicit RiffWriter(BufferedFile& file);

    bool CreateRiff(RiffChunk& riff, std::uint32_t formType);
    bool CreateChunk(RiffChunk& chunk, std::uint32_t id);
    bool Write(const void* data, std::size_t size);
    // Ends `chunk` at the current position: a zero pad byte after an odd size, then its size.
    bool Ascend(RiffChunk& chunk);

private:
    bool WriteHeader(RiffChunk& chunk, std::uint32_t id);

    BufferedFile& file_;
};
