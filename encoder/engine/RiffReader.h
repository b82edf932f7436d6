#pragma once
// Finds chunks in a RIFF file: a search reads chunk headers from the current position and skips
// each chunk's contents, padded to an even length, until the wanted one or the parent's end.

#include "engine/BufferedFile.h"
#include "engine/RiffChunk.h"

class RiffReader {
public:
    explicit RiffReader(BufferedFile& file);

    // The "RIFF" chunk of `formType` at the top level; leaves the position behind the form type.
    bool DescendRiff(RiffChunk& riff, std::uint32_t formType);
    // The chunk `id` inside `parent`; leaves the position at its contents.
    bool Descend(RiffChunk& chunk, const RiffChunk& parent, std::uint32_t id);
    // The chunk that starts at the position inside `parent`; leaves the position at its contents.
    bool Next(RiffChunk& chunk, const RiffChunk& parent);
    // Moves to the end of `chunk` and its pad byte.
    bool Ascend(const RiffChunk& chunk);

private:
    bool ReadHeader(RiffChunk& chunk);

    BufferedFile& file_;
};
