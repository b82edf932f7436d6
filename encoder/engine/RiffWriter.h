#pragma once
// Writes a RIFF file chunk by chunk. Sizes are written as placeholders when a chunk is created and
// fixed when it is left.

#include "engine/RiffChunk.h"
#include "files/ReplacingFile.h"

#include <cstddef>

class RiffWriter {
public:
    explicit RiffWriter(ReplacingFile& file);

    bool CreateRiff(RiffChunk& riff, std::uint32_t formType);
    bool CreateChunk(RiffChunk& chunk, std::uint32_t id);
    bool Write(const void* data, std::size_t size);
    // Ends `chunk` at the end of what was written: a zero pad byte after an odd size, then its size.
    bool Ascend(RiffChunk& chunk);
    // Writes the size that a chunk still open has so far, leaving it open.
    bool WriteSizeSoFar(const RiffChunk& chunk);

private:
    bool WriteHeader(RiffChunk& chunk, std::uint32_t id);
    bool WriteSize(const RiffChunk& chunk, std::uint32_t size);

    ReplacingFile& file_;
};
