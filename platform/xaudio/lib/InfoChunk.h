#pragma once
// The "LIST" chunk of form "INFO" that carries a WAVE file's tag texts.

#include "xaudio/lib/SourceTags.h"

#include <string>

// The whole chunk (riff/InfoList.h): INAM title, IART artist, IPRD album, ICRD year, ICMT comment,
// ITRK track, IGNR genre. Empty texts are left out; nothing at all when every text is empty.
std::string infoListChunk(const SourceTags& tags);
