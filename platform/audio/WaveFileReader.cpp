/*
 * Opens a file, has readWaveFileLayout locate its chunks, turns the format fields into a
 * QAudioFormat and loads the samples in one read.
 */
#include "audio/WaveFileReader.h"

#include "audio/WaveFileLayout.h"
#include <QFile>
#include <QtEndian>

namespace {
QAudioFormat::SampleFormat sampleFormatOf(quint16 tag, quint16 bits)
{
    if (tag == 1 && bits == 8)
        return QAudioFormat::UInt8;
    if (tag == 1 && bits == 16)
        return QAudioFormat::Int16;
    if (tag == 1 && bits == 32)
        return QAudioFormat::Int32;
    if (tag == 3 && bits == 32)
        return QAudioFormat::Float;
    return QAudioFormat::Unknown;
}
} // namespace

WaveFileReader::WaveFileReader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AudioError(QStringLiteral("Cannot play \"%1\": %2.").arg(path, file.errorString()).toStdString());
    const WaveFileLayout layout = readWaveFileLayout(file, path);
    const char* f = layout.format.constData();
    // The layout holds at least 16 format bytes, so the two-byte read at offset 14 stays inside
    // it.
    const auto sampleFormat = sampleFormatOf(qFromLittleEndian<quint16>(f), qFromLittleEndian<quint16>(f + 14));
    format_.setChannelCount(qFromLittleEndian<quint16>(f + 2));
    format_.setSampleRate(static_cast<int>(qFromLittleEndian<quint32>(f + 4)));
    format_.setSampleFormat(sampleFormat);
    if (sampleFormat == QAudioFormat::Unknown || !format_.isValid())
        throw AudioError(
            QStringLiteral("Cannot play \"%1\": it is not plain PCM of 8, 16 or 32 bits.").arg(path).toStdString());
    file.seek(layout.dataOffset);
    // Only whole frames are kept: with 4-byte frames, 1003 bytes of data give 1000. The validity
    // check above has to come first, as it rules out a frame size of zero.
    samples_ = file.read(layout.dataLength - layout.dataLength % format_.bytesPerFrame());
}
