#include "riff/WaveFacts.h"

#include "riff/ChunkReader.h"

#include <algorithm>

namespace riff {

namespace {

constexpr std::size_t MostFormatBytes = 64;

unsigned get16(const unsigned char* p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}

std::uint32_t get32(const unsigned char* p)
{
    return std::uint32_t(get16(p)) | std::uint32_t(get16(p + 2)) << 16;
}

void readFormat(ChunkReader& reader, const Chunk& chunk, WaveFacts& facts)
{
    facts.format.resize(std::min<std::uint64_t>(chunk.size, MostFormatBytes));
    const auto count = reader.read(facts.format.data(), facts.format.size());
    facts.format.resize(count.value_or(0));
    if (facts.format.size() < 16)
        return;
    const unsigned char* f = facts.format.data();
    facts.formatTag = int(get16(f));
    facts.channels = int(get16(f + 2));
    facts.sampleRate = get32(f + 4);
    facts.byteRate = get32(f + 8);
    facts.blockAlign = int(get16(f + 12));
    facts.bits = int(get16(f + 14));
}

} // namespace

WaveFacts readWaveFacts(Source& source)
{
    WaveFacts facts;
    facts.fileLength = source.length().value_or(0);
    ChunkReader reader(source);
    Chunk form;
    if (!reader.descendForm(form, fourCC("WAVE")) || form.dataOffset != 8)
        return facts;
    facts.form = true;
    facts.rf64 = form.id == fourCC("RF64");
    facts.formSize = form.size;
    // Walked to the end of the file, not of the form: a form's stated size may lag behind.
    const Chunk file{0, facts.fileLength, 0, 0};
    Chunk chunk;
    bool infoRead = false;
    while (reader.next(chunk, file)) {
        if (chunk.id == fourCC("fmt ") && !facts.hasFormat) {
            facts.hasFormat = true;
            facts.formatBeforeData = !facts.hasData;
            readFormat(reader, chunk, facts);
        } else if (chunk.id == fourCC("data") && !facts.hasData) {
            facts.hasData = true;
            facts.dataOffset = chunk.dataOffset;
            facts.dataSize = chunk.size;
            facts.dataBytesInFile = std::min(chunk.size, facts.fileLength - std::min(facts.fileLength, chunk.dataOffset));
        } else if (chunk.id == fourCC("LIST") && !infoRead) {
            if (auto texts = readInfoList(reader, chunk)) {
                facts.info = std::move(*texts);
                infoRead = true;
            }
        }
        reader.ascend(chunk);
    }
    facts.tiled = facts.hasData && reader.position() == facts.fileLength;
    return facts;
}

std::string wrongWithWrittenWave(const WaveFacts& facts, std::uint64_t dataBytes)
{
    if (!facts.wave())
        return "is not a complete wave file";
    if (!facts.sizesAgree())
        return "does not hold the sizes of its contents";
    if (facts.dataSize != dataBytes)
        return "holds " + std::to_string(facts.dataSize) + " bytes of samples, but " + std::to_string(dataBytes)
             + " were written";
    return {};
}

} // namespace riff
