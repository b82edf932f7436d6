/*
 * Walks a wave file's chunk headers to collect its stored sizes and format, then compares them
 * with the frame count and block size the caller passes. The reader returns whatever it had
 * gathered when a read fails, and the defaults left in the facts make the check fail.
 */
#include "conversion/WaveVerification.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr qint64 HeaderBytes = 8;

bool ReadAt(QFile& file, qint64 position, char* into, qint64 size)
{
    return file.seek(position) && file.read(into, size) == size;
}

} // namespace

WaveFileFacts ReadWaveFacts(const QString& path)
{
    WaveFileFacts facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return facts;
    facts.fileSize = file.size();
    char head[12];
    if (!ReadAt(file, 0, head, sizeof head) || QByteArrayView(head, 4) != "RIFF"
        || QByteArrayView(head + 8, 4) != "WAVE")
        return facts;
    facts.riffSize = qFromLittleEndian<quint32>(head + 4);
    bool format = false;
    qint64 position = 12;
    // Positions are 64-bit, so a huge stored size can't wrap around; it carries the position past
    // the file's end and stops the walk.
    while (position + HeaderBytes <= facts.fileSize) {
        char chunk[HeaderBytes];
        if (!ReadAt(file, position, chunk, HeaderBytes))
            return facts;
        const QByteArrayView id(chunk, 4);
        const qint64 size = qFromLittleEndian<quint32>(chunk + 4);
        if (id == "fmt " && size >= 16) {
            char body[16];
            if (!ReadAt(file, position + HeaderBytes, body, sizeof body))
                return facts;
            facts.channels = qFromLittleEndian<quint16>(body + 2);
            facts.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
            facts.blockAlign = qFromLittleEndian<quint16>(body + 12);
            format = true;
        } else if (id == "data" && facts.dataSize < 0) {
            // Only the first "data" chunk counts, and only a "fmt " chunk already met makes the
            // file a wave.
            facts.wave = format;
            facts.dataSize = size;
        }
        // Odd-sized chunks are followed by a pad byte: size 5 advances 8 + 5 + 1 = 14.
        position += HeaderBytes + size + (size & 1);
    }
    // With a 16-byte "fmt " and 1000 bytes of "data", the walk ends at 12 + 24 + 1008 = 1044,
    // which must equal the file size; the RIFF size is then 1036.
    facts.tiled = facts.dataSize >= 0 && position == facts.fileSize;
    return facts;
}

std::optional<VerifiedWave> VerifyWaveFile(const QString& path, quint64 frames, quint32 blockAlign, QString& failure)
{
    const WaveFileFacts facts = ReadWaveFacts(path);
    const qint64 expected = qint64(frames * blockAlign);
    // Structure is tested before sizes, so the byte counts are reported only for a file whose
    // layout holds together.
    if (!facts.wave)
        failure = " '" + path + "' is not a complete wave file after its conversion!";
    else if (facts.riffSize != facts.fileSize - 8 || !facts.tiled)
        failure = " '" + path + "' does not hold the sizes of its contents after its conversion!";
    else if (facts.dataSize != expected || quint32(facts.blockAlign) != blockAlign)
        failure = QStringLiteral(" '%1' holds %2 bytes of samples, but %3 were decoded!")
                      .arg(path)
                      .arg(facts.dataSize)
                      .arg(expected);
    else
        return VerifiedWave{facts.sampleRate > 0 ? double(frames) / facts.sampleRate : 0.0};
    return std::nullopt;
}
