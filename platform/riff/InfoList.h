#pragma once
// The "LIST" chunk of form "INFO": the texts of a file (title, artist ...), each in a sub-chunk
// named by its four-character id ("INAM", "IART" ...), zero-terminated and padded to an even size.

#include "riff/Chunk.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace riff {

class ChunkReader;

struct InfoText {
    std::uint32_t id = 0; // fourCC("INAM") ...
    std::string text;     // without its zero byte
};
using InfoTexts = std::vector<InfoText>;

// The whole chunk, its header included, with the texts in the order given; empty texts are left
// out, and there is no chunk at all (an empty string) when every text is empty.
std::string infoListChunk(const InfoTexts& texts);

// The texts of a "LIST" chunk's contents (its form type first), each up to its first zero byte;
// nothing when the contents are not an "INFO" list.
std::optional<InfoTexts> parseInfoList(std::span<const char> contents);

// The texts of the "LIST" chunk `list` that `reader` found; nothing when it is not a whole "INFO"
// list or is too large to be one (a megabyte). Leaves the reader's position unspecified.
std::optional<InfoTexts> readInfoList(ChunkReader& reader, const Chunk& list);

} // namespace riff
