#pragma once
// What a written wave file says of itself, to check its format, its length and that its sizes agree
// with the file (a valid file also after an abort).

#include <QFile>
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
    qint64 dataBytesInFile = -1; // what follows the data chunk's header
    qint64 fileSize = 0;

    // The stored sizes are those of the file.
    bool sizesAgree() const { return riff && riffSize == fileSize - 8 && dataSize == dataBytesInFile; }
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
        for (qsizetype pos = 12; pos + 8 <= bytes.size();) {
            const QByteArray id = bytes.mid(pos, 4);
            const qint64 size = qFromLittleEndian<quint32>(bytes.constData() + pos + 4);
            const char* body = bytes.constData() + pos + 8;
            if (id == "fmt " && size >= 16 && pos + 8 + 16 <= bytes.size()) {
                check.formatTag = qFromLittleEndian<quint16>(body);
                check.channels = qFromLittleEndian<quint16>(body + 2);
                check.sampleRate = int(qFromLittleEndian<quint32>(body + 4));
                check.bits = qFromLittleEndian<quint16>(body + 14);
                format = true;
            } else if (id == "data") {
                check.riff = format;
                check.dataSize = size;
                check.dataBytesInFile = bytes.size() - (pos + 8);
                return check;
            }
            pos += 8 + size + (size & 1);
        }
        return check;
    }
};
