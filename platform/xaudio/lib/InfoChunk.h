#pragma once
// A RIFF "LIST" chunk of form "INFO" with a WAVE file's tag texts.

#include "xaudio/lib/SourceTags.h"

#include <string>

// The whole chunk, its header included, each text zero-terminated and padded to an even size:
// INAM title, IART artist, IPRD album, ICRD year, ICMT comment, ITRK track, IGNR genre. Empty
// texts are left out; nothing at all when every text is empty.
std::string infoListChunk(const SourceTags& tags);
