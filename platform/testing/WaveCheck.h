#pragma once
// The one RIFF walker of the tests, and what a written wave file says of itself: its format, its
// length and whether its sizes agree with the file (a valid file also after an abort). Both read
// through the platform's RIFF reader (riff/), "RF64" files included.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>
#include <vector>

struct WalkedChunk {
    QByteArray id;
    quint32 statedSize = 0; // as its header says
    qsizetype offset = 0;   // of the chunk's body in the file
    QByteArray data;        // the body (its size from the "ds64" chunk where it gives it), as far as the file holds it
};
// The top-level chunks after a RIFF file's 12-byte header, in order; each is stepped over by its
// stated size, padded to an even length. Nothing for a file shorter than the header.
std::vector<WalkedChunk> WalkRiff(const QByteArray& file);

struct WaveCheck {
    bool riff = false; // "RIFF" (or "RF64") ... "WAVE" with a "fmt " chunk before "data"
    bool rf64 = false;
    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    qint64 riffSize = -1;        // as stored (an "RF64" file's in its "ds64" chunk)
    qint64 dataSize = -1;        // as stored (the same)
    qint64 dataOffset = -1;      // where the samples start
    qint64 dataBytesInFile = -1; // what follows the data chunk's header, up to the next chunk
    qint64 fileSize = 0;
    bool tiled = false;                // the chunks, "data" among them, end exactly where the file does
    QMap<QByteArray, QByteArray> info; // the texts of a "LIST" chunk of form "INFO", by id, without their zero byte

    // The stored sizes are those of the file.
    bool sizesAgree() const { return riff && riffSize == fileSize - 8 && dataSize == dataBytesInFile && tiled; }
    qint64 frames() const { return channels && bits ? dataSize / (channels * bits / 8) : 0; }

    // Reads the file's chunk headers only, never its samples: for files of any size.
    static WaveCheck Of(const QString& path);
    static WaveCheck OfBytes(const QByteArray& bytes);
};
