#pragma once
// Finds the chunks of a RIFF file: "RIFF" forms and, read the same way, "RF64" forms, whose sizes
// past 32 bits are in the "ds64" chunk that follows their form type.
//
// A search reads chunk headers (a four-character id, a 32-bit little-endian size) from the current
// position and steps over each chunk's contents, padded to an even length, until the wanted one or
// the end of the parent; a form search does the same at the top level and also compares the form
// type that begins a form's contents.

#include "riff/Chunk.h"
#include "riff/Source.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace riff {

class ChunkReader {
public:
    explicit ChunkReader(Source& source);

    // The first "RIFF" or "RF64" form of `formType` at the top level, from the current position;
    // leaves the position behind the form type (behind the "ds64" chunk of an "RF64" form). An
    // "RF64" form without a whole "ds64" chunk first is not one.
    bool descendForm(Chunk& form, std::uint32_t formType);
    // The chunk `id` inside `parent`, from the current position; leaves the position at its contents.
    bool descend(Chunk& chunk, const Chunk& parent, std::uint32_t id);
    // The next chunk inside `parent`, whatever its id.
    bool next(Chunk& chunk, const Chunk& parent);
    // Moves to the end of `chunk` and its pad byte.
    bool ascend(const Chunk& chunk);

    // Reads at the current position and moves on by what was read.
    std::optional<std::size_t> read(void* into, std::size_t size);
    std::uint64_t position() const { return position_; }
    void seek(std::uint64_t position) { position_ = position; }
    Source& source() { return source_; }

private:
    bool readHeader(Chunk& chunk);
    bool readDs64();
    // A chunk's size as its header gives it, or as the form's "ds64" chunk does.
    std::uint64_t sizeOf(std::uint32_t id, std::uint32_t stated) const;

    Source& source_;
    std::uint64_t position_ = 0;
    // From the "ds64" chunk of the "RF64" form last descended into.
    bool rf64_ = false;
    std::uint64_t formSize_ = 0;
    std::uint64_t dataSize_ = 0;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> table_; // other chunks' sizes
};

} // namespace riff
