#include "engine/InfoList.h"

#include "engine/RiffReader.h"

#include <QtEndian>

#include <array>
#include <utility>

namespace {

using TextField = QString TagTexts::*;

constexpr std::array<std::pair<std::uint32_t, TextField>, 7> WrittenFields{{
    {FourCC("INAM"), &TagTexts::title},
    {FourCC("IART"), &TagTexts::artist},
    {FourCC("IPRD"), &TagTexts::album},
    {FourCC("ICRD"), &TagTexts::year},
    {FourCC("ICMT"), &TagTexts::comment},
    {FourCC("ITRK"), &TagTexts::track},
    {FourCC("IGNR"), &TagTexts::genre},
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

QByteArray ReadText(BufferedFile& file, const RiffChunk& chunk)
{
    QByteArray text(static_cast<qsizetype>(std::min(chunk.size, MaxInfoTextBytes)), '\0');
    const auto read = file.Read(text.data(), static_cast<std::size_t>(text.size()));
    if (!read)
        return {};
    text.truncate(static_cast<qsizetype>(*read));
    return chunk.size > MaxInfoTextBytes ? WholeCharacters(std::move(text)) : text;
}

TagTexts ReadTexts(BufferedFile& file, RiffReader& reader, const RiffChunk& list)
{
    TagTexts tags;
    QString partNumber;
    RiffChunk chunk;
    while (reader.Next(chunk, list)) {
        if (chunk.dataOffset + chunk.size > list.dataOffset + list.size)
            break;
        QString* field = chunk.id == FourCC("IPRT") ? &partNumber : nullptr;
        for (const auto& [id, member] : WrittenFields)
            if (chunk.id == id)
                field = &(tags.*member);
        if (field && field->isEmpty())
            *field = TagTextFromBytes(ReadText(file, chunk));
        if (!reader.Ascend(chunk))
            break;
    }
    if (tags.track.isEmpty())
        tags.track = partNumber;
    return tags;
}

void Put32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

TagTexts ReadInfoList(BufferedFile& file, const RiffChunk& riff)
{
    RiffReader reader(file);
    if (!file.Seek(riff.dataOffset + 4))
        return {};
    RiffChunk list;
    while (reader.Descend(list, riff, FourCC("LIST"))) {
        std::uint8_t type[4];
        const auto read = file.Read(type, sizeof type);
        if (!read || *read < sizeof type || list.size < 4)
            return {};
        if (qFromLittleEndian<std::uint32_t>(type) == FourCC("INFO")
            && list.dataOffset + list.size <= riff.dataOffset + riff.size)
            return ReadTexts(file, reader, list);
        if (!reader.Ascend(list))
            return {};
    }
    return {};
}

QByteArray InfoListChunk(const TagTexts& tags)
{
    if (tags.IsEmpty())
        return {};
    QByteArray body("INFO");
    for (const auto& [id, member] : WrittenFields) {
        const QByteArray text = (tags.*member).toUtf8();
        if (text.isEmpty())
            continue;
        Put32(body, id);
        Put32(body, static_cast<std::uint32_t>(text.size() + 1));
        body += text;
        body += '\0';
        if ((text.size() + 1) % 2 != 0)
            body += '\0';
    }
    QByteArray chunk("LIST");
    Put32(chunk, static_cast<std::uint32_t>(body.size()));
    return chunk + body;
}
