#include "engine/InfoList.h"

#include "riff/ChunkReader.h"
#include "riff/InfoList.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using TextField = QString TagTexts::*;

constexpr std::array<std::pair<std::uint32_t, TextField>, 7> WrittenFields{{
    {riff::fourCC("INAM"), &TagTexts::title},
    {riff::fourCC("IART"), &TagTexts::artist},
    {riff::fourCC("IPRD"), &TagTexts::album},
    {riff::fourCC("ICRD"), &TagTexts::year},
    {riff::fourCC("ICMT"), &TagTexts::comment},
    {riff::fourCC("ITRK"), &TagTexts::track},
    {riff::fourCC("IGNR"), &TagTexts::genre},
}};

// A text cut at MaxInfoTextBytes may end inside a UTF-8 sequence: that sequence goes.
QByteArray WholeCharacters(QByteArray text)
{
    for (int drop = 0; drop < 4 && !text.isEmpty(); ++drop) {
        if (QString::fromUtf8(text).toUtf8() == text)
            return text;
        text.chop(1);
    }
    return text;
}

QByteArray ReadText(riff::ChunkReader& reader, const riff::Chunk& chunk)
{
    QByteArray text(static_cast<qsizetype>(std::min<std::uint64_t>(chunk.size, MaxInfoTextBytes)), '\0');
    const auto read = reader.read(text.data(), static_cast<std::size_t>(text.size()));
    if (!read)
        return {};
    text.truncate(static_cast<qsizetype>(*read));
    return chunk.size > MaxInfoTextBytes ? WholeCharacters(std::move(text)) : text;
}

// The chunk lies inside `parent` (its header does, as a search finds it).
bool Inside(const riff::Chunk& chunk, const riff::Chunk& parent)
{
    return chunk.size <= parent.dataOffset + parent.size - chunk.dataOffset;
}

TagTexts ReadTexts(riff::ChunkReader& reader, const riff::Chunk& list)
{
    TagTexts tags;
    QString partNumber;
    riff::Chunk chunk;
    while (reader.next(chunk, list) && Inside(chunk, list)) {
        QString* field = chunk.id == riff::fourCC("IPRT") ? &partNumber : nullptr;
        for (const auto& [id, member] : WrittenFields)
            if (chunk.id == id)
                field = &(tags.*member);
        if (field && field->isEmpty())
            *field = TagTextFromBytes(ReadText(reader, chunk));
        reader.ascend(chunk);
    }
    if (tags.track.isEmpty())
        tags.track = partNumber;
    return tags;
}

} // namespace

TagTexts ReadInfoList(riff::ChunkReader& reader, const riff::Chunk& form)
{
    reader.seek(form.dataOffset + 4);
    riff::Chunk list;
    while (reader.descend(list, form, riff::fourCC("LIST"))) {
        unsigned char type[4];
        const auto read = reader.read(type, sizeof type);
        if (!read || *read < sizeof type || list.size < 4)
            return {};
        if (std::equal(type, type + 4, "INFO") && Inside(list, form))
            return ReadTexts(reader, list);
        reader.ascend(list);
    }
    return {};
}

QByteArray InfoListChunk(const TagTexts& tags)
{
    riff::InfoTexts texts;
    for (const auto& [id, member] : WrittenFields)
        texts.push_back({id, (tags.*member).toUtf8().toStdString()});
    return QByteArray::fromStdString(riff::infoListChunk(texts));
}
