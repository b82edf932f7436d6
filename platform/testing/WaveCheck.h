#pragma once
// What a written wave file says of itself, to check its format, its length and that its sizes agree
// with the file (a valid file also after an abort).

#include <QFile>
#include <QMap>
#include <algorithm>
#include <QString>
#include <QtEndian>

struct WaveCheck {
    bool riff = false;          // "RIFF" ... "WAVE" with a "fmt " chunk before "data"
    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    qint64 riffSize = -1;       // as stored
    qint64 dataSize = -1;       // as stored
    qint64 dataBytesInFile = -1; // what follows the data chunk's header, up to the next chunk
    qint64 fileSize = 0;
    bool tiled = false;          // the chunks after "data" end where the file does
    QMap<QByteArray, QByteArray> info; // the texts of a "LIST" chunk of form "INFO", by id, without their zero byte

    // The stored sizes are those of the file.
    bool sizesAgree() const { return riff && riffSize == fileSize - 8 && dataSize == dataBytesInFile && tiled; }
    qint64 frames() const { return channels && bits ? dataSize / (channels * bits / 8) : 0; }

    static WaveCheck Of(const QString& path)
    {
        WaveCheck check;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return check;
        const QByteArray bytes = file.readAll();
        check.fileSize = bytes.size();
        if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
            return check;
        check.riffSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
        bool format = false;
        qsizetype pos = 12;
        while (pos + 8 <= bytes.size()) {
            const QByteArray id = bytes.mid(pos, 4);
            const qint64 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
            const char* body = bytes.constData() + pos + 8;
            if (id == "fmt " && size >= 16 && pos + 8 + 16 <= bytes.size()) {
                check.formatTag = qFromLittleEndian<quint16>(body);
                check.channels = qFromLittleEndian<quint16>(body + 2);
                check.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
                check.bits = qFromLittleEndian<quint16>(body + 14);
                format = true;
            } else if (id == "data" && check.dataSize < 0) {
                check.riff = format;
                check.dataSize = size;
                check.dataBytesInFile = std::min<qint64>(size, bytes.size() - (pos + 8));
            } else if (id == "LIST" && size >= 4 && pos + 8 + size <= bytes.size() && bytes.mid(pos + 8, 4) == "INFO") {
                for (qint64 at = pos + 12; at + 8 <= pos + 8 + size;) {
                    const qint64 length = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
                    check.info[bytes.mid(at, 4)] = bytes.mid(at + 8, length).split('\0').first();
                    at += 8 + length + (length & 1);
                }
            }
            pos += 8 + size + (size & 1);
        }
        // The chunks, "data" among them, end exactly where the file does.
        check.tiled = check.dataSize >= 0 && pos == bytes.size();
        return check;
    }
};
