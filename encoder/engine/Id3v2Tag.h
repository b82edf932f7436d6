#pragma once
// The ID3v2 tag that leads a raw Layer-3 stream with the input's tag texts: version 2.4, every
// text in UTF-8 (title TIT2, artist TPE1, album TALB, year TDRC, comment COMM, track TRCK, genre
// TCON), as TagLib renders it.

#include "engine/TagTexts.h"

#include <QByteArray>

// Empty when every text is.
QByteArray Id3v2Tag(const TagTexts& tags);
