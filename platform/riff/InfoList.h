#pragma once
// The "LIST" chunk of form "INFO": the texts of a file (title, artist ...), each in a sub-chunk
// named by its four-character id ("INAM", "IART" ...), zero-terminated and padded to an even size.

#include "riff/Chunk.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace riff {

class ChunkReader;

struct InfoText {
    std::uint32_t id = 0; // fourCC("INAM") ...
    std::string text;     // up to its first zero byte
    bool cut = false;     // longer than the reader took, with no zero byte in what it took
};
using InfoTexts = std::vector<InfoText>;

// What a reader takes of a text unless told otherwise.
inline constexpr std::size_t MostInfoTextBytes = 65536;

// The whole chunk, its header included, with the texts in the order given; empty texts are left
// out, and there is no chunk at all (an empty string) when every text is empty.
std::string infoListChunk(const InfoTexts& texts);

// The first "LIST" chunk of form "INFO" inside `form`, wherever it lies among the chunks, and lying
// wholly inside it; nothing when there is none. Leaves the reader's position unspecified.
std::optional<Chunk> findInfoList(ChunkReader& reader, const Chunk& form);

// Hands `take` each text of the "LIST" chunk `list` that `reader` found, in their order, each cut at
// `mostTextBytes`; a text whose size runs past the list ends them. Texts are read one at a time, so a
// list of any size costs no more memory than its longest text. False when `list` is not an "INFO"
// list. Leaves the reader's position unspecified.
bool forEachInfoText(ChunkReader& reader, const Chunk& list, std::size_t mostTextBytes,
                     const std::function<void(InfoText&&)>& take);

// All the texts of `list` as forEachInfoText hands them, each up to MostInfoTextBytes: for lists of
// a few texts, such as the programs' own outputs.
std::optional<InfoTexts> readInfoList(ChunkReader& reader, const Chunk& list);

} // namespace riff
