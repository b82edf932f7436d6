/*
 * Reads a wave file's bytes into chunks and sums up what they claim next to what is really there.
 * Of() loads the file and hands it to OfBytes(), which checks the 12-byte header and then goes
 * through the chunks WalkRiff() found. Stated sizes and present sizes are kept apart, so a
 * truncated file shows as a difference.
 */
#include "testing/WaveCheck.h"

#include <QFile>
#include <QtEndian>

std::vector<WalkedChunk> WalkRiff(const QByteArray& file)
{
    std::vector<WalkedChunk> chunks;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        WalkedChunk chunk;
        chunk.id = file.mid(at, 4);
        chunk.statedSize = qFromLittleEndian<quint32>(file.constData() + at + 4);
        chunk.offset = at + 8;
        // mid() stops at the end of the file, so data is shorter than statedSize when the body is
        // cut off.
        chunk.data = file.mid(chunk.offset, chunk.statedSize);
        // A chunk at 12 with a stated size of 5 has its body at 20 and its successor at 26, one
        // pad byte included.
        at = chunk.offset + qsizetype(chunk.statedSize) + (chunk.statedSize & 1);
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

WaveCheck WaveCheck::Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return OfBytes(file.readAll());
}

WaveCheck WaveCheck::OfBytes(const QByteArray& bytes)
{
    WaveCheck check;
    check.fileSize = bytes.size();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return check;
    check.riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
    bool format = false;
    qsizetype end = 12;
    for (const WalkedChunk& chunk : WalkRiff(bytes)) {
        end = chunk.offset + qsizetype(chunk.statedSize) + (chunk.statedSize & 1);
        if (chunk.id == "fmt " && chunk.statedSize >= 16 && chunk.data.size() >= 16) {
            const char* body = chunk.data.constData();
            check.formatTag = qFromLittleEndian<quint16>(body);
            check.channels = qFromLittleEndian<quint16>(body + 2);
            check.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            check.bits = qFromLittleEndian<quint16>(body + 14);
            format = true;
        } else if (chunk.id == "data" && check.dataSize < 0) {
            // Only the first data chunk counts, and riff becomes true only if a usable format
            // chunk came before it.
            check.riff = format;
            check.dataSize = chunk.statedSize;
            check.dataOffset = chunk.offset;
            check.dataBytesInFile = chunk.data.size();
        } else if (chunk.id == "LIST" && chunk.data.startsWith("INFO")
                   && chunk.data.size() == qsizetype(chunk.statedSize)) {
            // Entries start after the 4 bytes of the form name and are padded to even length like
            // chunks.
            for (qsizetype at = 4; at + 8 <= chunk.data.size();) {
                const quint32 length = qFromLittleEndian<quint32>(chunk.data.constData() + at + 4);
                check.info[chunk.data.mid(at, 4)] = chunk.data.mid(at + 8, length).split('\0').first();
                at += 8 + qsizetype(length) + (length & 1);
            }
        }
    }
    // A stated size that is too large puts end past the file, and leftover bytes too few for a
    // chunk header leave it short.
    check.tiled = check.dataSize >= 0 && end == bytes.size();
    return check;
}
