#pragma once
// The "LIST" chunk of form "INFO" of a RIFF WAVE file as the input's tags: its texts read from an
// input, and the chunk written into an output (riff/InfoList.h). INAM title, IART artist, IPRD
// album, ICRD year, ICMT comment, ITRK (or else IPRT) track, IGNR genre.

#include "engine/TagTexts.h"
#include "riff/Chunk.h"

#include <QByteArray>

namespace riff {
class ChunkReader;
}

// The texts of the first "INFO" list in `form`, wherever it lies among the chunks; nothing of a
// list or a text that runs past its parent. Each text is read up to MaxInfoTextBytes bytes. The
// reader's position is left anywhere.
inline constexpr std::uint32_t MaxInfoTextBytes = 65536;
TagTexts ReadInfoList(riff::ChunkReader& reader, const riff::Chunk& form);

// The whole chunk, header included, in UTF-8, each text zero-terminated and padded to an even
// size; empty texts are left out, and nothing at all is made when every text is empty.
QByteArray InfoListChunk(const TagTexts& tags);
