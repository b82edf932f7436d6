/*
 * Walks a RIFF file's chunks from byte 12, keeping the format chunk on the way and stopping at the
 * data chunk, whose position and length it returns without reading the samples; every failure
 * leaves through one throwing lambda.
 */
#include "audio/WaveFileLayout.h"

#include "audio/AudioOutput.h"
#include <QIODevice>
#include <QtEndian>

WaveFileLayout readWaveFileLayout(QIODevice& file, const QString& path)
{
    const auto fail = [&](const QString& why) {
        throw AudioError(QStringLiteral("Cannot play \"%1\": %2.").arg(path, why).toStdString());
    };
    if (!file.seek(0))
        fail(file.errorString());
    const QByteArray riff = file.read(12);
    if (riff.size() < 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        fail(QStringLiteral("not a RIFF WAVE file"));

    WaveFileLayout layout;
    qint64 pos = 12;
    while (file.seek(pos)) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            break;
        const qint64 size = qFromLittleEndian<quint32>(header.constData() + 4);
        const qint64 body = pos + 8;
        // A size field that claims more than the rest of the file is cut to the bytes that are
        // there.
        const qint64 available = std::min(size, std::max<qint64>(0, file.size() - body));
        if (header.startsWith("fmt ")) {
            layout.format = file.read(std::min<qint64>(available, 64));
            if (layout.format.size() < 16)
                fail(QStringLiteral("its format chunk is too short"));
        } else if (header.startsWith("data")) {
            if (layout.format.isEmpty())
                fail(QStringLiteral("it has no format before its data"));
            layout.dataOffset = body;
            layout.dataLength = available;
            return layout;
        }
        // Chunks start at even offsets: a body of 5 bytes at 20 is followed by a pad byte, so the
        // next header is at 26.
        pos = body + size + (size & 1);
    }
    fail(QStringLiteral("it has no data chunk"));
    return layout;
}
