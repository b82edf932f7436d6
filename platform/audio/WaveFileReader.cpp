#include "audio/WaveFileReader.h"

#include <QFile>
#include <QtEndian>

namespace {
quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }

QAudioFormat::SampleFormat sampleFormatOf(quint16 tag, quint16 bits)
{
    if (tag == 1 && bits == 8) return QAudioFormat::UInt8;
    if (tag == 1 && bits == 16) return QAudioFormat::Int16;
    if (tag == 1 && bits == 32) return QAudioFormat::Int32;
    if (tag == 3 && bits == 32) return QAudioFormat::Float;
    return QAudioFormat::Unknown;
}
} // namespace

WaveFileReader::WaveFileReader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AudioError(QStringLiteral("Cannot play \"%1\": %2.").arg(path, file.errorString()).toStdString());
    const QByteArray bytes = file.readAll();
    const auto fail = [&](const char* why) {
        throw AudioError(QStringLiteral("Cannot play \"%1\": %2.").arg(path, QLatin1String(why)).toStdString());
    };
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        fail("not a RIFF WAVE file");

    bool haveFormat = false;
    qsizetype pos = 12;
    while (pos + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(pos, 4);
        const qint64 size = le32(bytes.constData() + pos + 4);
        const qsizetype body = pos + 8;
        const qint64 available = std::min<qint64>(size, bytes.size() - body);
        if (id == "fmt ") {
            if (available < 16)
                fail("its format chunk is too short");
            const char* f = bytes.constData() + body;
            const auto sampleFormat = sampleFormatOf(le16(f), le16(f + 14));
            if (sampleFormat == QAudioFormat::Unknown)
                fail("it is not plain PCM of 8, 16 or 32 bits");
            format_.setChannelCount(le16(f + 2));
            format_.setSampleRate(static_cast<int>(le32(f + 4)));
            format_.setSampleFormat(sampleFormat);
            haveFormat = format_.isValid();
        } else if (id == "data") {
            if (!haveFormat)
                fail("it has no valid format before its data");
            samples_ = bytes.mid(body, available - available % format_.bytesPerFrame());
            return;
        }
        pos = body + size + (size & 1);
    }
    fail("it has no data chunk");
}
