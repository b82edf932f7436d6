#include "testing/WaveCheck.h"

#include "riff/ChunkReader.h"
#include "riff/WaveFacts.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

WaveCheck CheckOf(riff::Source& source)
{
    const riff::WaveFacts facts = riff::readWaveFacts(source);
    WaveCheck check;
    check.fileSize = qint64(facts.fileLength);
    if (!facts.form)
        return check;
    check.riff = facts.wave();
    check.rf64 = facts.rf64;
    check.riffSize = qint64(facts.formSize);
    if (facts.format.size() >= 16) {
        check.formatTag = facts.formatTag;
        check.channels = facts.channels;
        check.sampleRate = int(facts.sampleRate);
        check.bits = facts.bits;
    }
    if (facts.hasData) {
        check.dataSize = qint64(facts.dataSize);
        check.dataOffset = qint64(facts.dataOffset);
        check.dataBytesInFile = qint64(facts.dataBytesInFile);
    }
    check.tiled = facts.tiled;
    for (const riff::InfoText& text : facts.info)
        check.info[QByteArray::fromStdString(riff::fourCCText(text.id))] = QByteArray::fromStdString(text.text);
    return check;
}

} // namespace

std::vector<WalkedChunk> WalkRiff(const QByteArray& file)
{
    riff::BytesSource source({file.constData(), std::size_t(file.size())});
    riff::ChunkReader reader(source);
    // An "RF64" file's sizes come from its "ds64" chunk, which is walked like the others.
    riff::Chunk form;
    reader.descendForm(form, riff::fourCC("WAVE"));
    reader.seek(12);
    const riff::Chunk whole{0, std::uint64_t(file.size()), 0, 0};
    std::vector<WalkedChunk> chunks;
    for (riff::Chunk chunk; reader.next(chunk, whole); reader.ascend(chunk)) {
        WalkedChunk walked;
        walked.id = QByteArray::fromStdString(riff::fourCCText(chunk.id));
        walked.statedSize = qFromLittleEndian<quint32>(file.constData() + chunk.dataOffset - 4);
        walked.offset = qsizetype(chunk.dataOffset);
        walked.data = file.mid(walked.offset, qsizetype(std::min<std::uint64_t>(chunk.size, file.size())));
        chunks.push_back(std::move(walked));
    }
    return chunks;
}

WaveCheck WaveCheck::Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    riff::DeviceSource source(file);
    return CheckOf(source);
}

WaveCheck WaveCheck::OfBytes(const QByteArray& bytes)
{
    riff::BytesSource source({bytes.constData(), std::size_t(bytes.size())});
    return CheckOf(source);
}
