#pragma once
// Where a WAVE file ("RIFF" or "RF64", riff/WaveFacts.h) keeps its format and its samples, found by
// walking its chunks without reading the samples.

#include <QByteArray>
#include <QString>

class QIODevice;

struct WaveFileLayout {
    QByteArray format;     // the contents of the "fmt " chunk, at least its 16 bytes
    qint64 dataOffset = 0; // file position of the first byte of the "data" chunk's contents
    qint64 dataLength = 0; // the chunk's size, cut to what the file holds
};

// Reads from the start of `file` (open for reading). Throws AudioError naming `path` and the reason
// when the file is not a WAVE file with a "fmt " chunk before its "data" chunk.
WaveFileLayout readWaveFileLayout(QIODevice& file, const QString& path);
