#include "audio/WaveFileLayout.h"

#include "audio/AudioOutput.h"
#include "riff/Source.h"
#include "riff/WaveFacts.h"

#include <QIODevice>

WaveFileLayout readWaveFileLayout(QIODevice& file, const QString& path)
{
    const auto fail = [&](const QString& why) {
        throw AudioError(QStringLiteral("Cannot play \"%1\": %2.").arg(path, why).toStdString());
    };
    riff::DeviceSource source(file);
    const riff::WaveFacts facts = riff::readWaveFacts(source);
    if (!facts.form)
        fail(QStringLiteral("not a RIFF WAVE file"));
    if (facts.hasFormat && facts.format.size() < 16 && (facts.formatBeforeData || !facts.hasData))
        fail(QStringLiteral("its format chunk is too short"));
    if (!facts.hasData)
        fail(QStringLiteral("it has no data chunk"));
    if (!facts.formatBeforeData)
        fail(QStringLiteral("it has no format before its data"));

    WaveFileLayout layout;
    layout.format = QByteArray(reinterpret_cast<const char*>(facts.format.data()), qsizetype(facts.format.size()));
    layout.dataOffset = qint64(facts.dataOffset);
    layout.dataLength = qint64(facts.dataBytesInFile);
    return layout;
}
