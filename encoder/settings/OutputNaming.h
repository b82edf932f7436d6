#pragma once
// The output name the main dialog gives a newly selected input.

#include <QString>

// In the conversion folder: its base name with ".wav" or ".mp3". Else beside the input: a ".wav"
// input (any case) loses its extension for ".mp3", or gets " Layer-3" before its own extension for
// a wave output; any other input keeps its whole name and gets ".mp3" or " Layer-3.wav".
QString DefaultOutputName(const QString& inputPath, const QString& conversionDir, bool writeWave);

// The output name in the other form: the file name's extension (from its last dot, when it has one)
// replaced by ".wav" or ".mp3". A " Layer-3" in the name stays.
QString OutputNameInForm(const QString& outputName, bool writeWave);

// The output's file name in `folder`.
QString OutputNameInFolder(const QString& folder, const QString& outputName);
