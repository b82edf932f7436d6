#include "engine/InfoList.h"

#include "riff/ChunkReader.h"
#include "riff/InfoList.h"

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

} // namespace

TagTexts ReadInfoList(riff::ChunkReader& reader, const riff::Chunk& form)
{
    TagTexts tags;
    const auto list = riff::findInfoList(reader, form);
    if (!list)
        return tags;
    QString partNumber;
    riff::forEachInfoText(reader, *list, MaxInfoTextBytes, [&](riff::InfoText&& info) {
        QString* field = info.id == riff::fourCC("IPRT") ? &partNumber : nullptr;
        for (const auto& [id, member] : WrittenFields)
            if (info.id == id)
                field = &(tags.*member);
        if (!field || !field->isEmpty())
            return;
        const QByteArray text = QByteArray::fromStdString(info.text);
        *field = TagTextFromBytes(info.cut ? WholeCharacters(text) : text);
    });
    if (tags.track.isEmpty())
        tags.track = partNumber;
    return tags;
}

QByteArray InfoListChunk(const TagTexts& tags)
{
    riff::InfoTexts texts;
    for (const auto& [id, member] : WrittenFields)
        texts.push_back({id, (tags.*member).toUtf8().toStdString()});
    return QByteArray::fromStdString(riff::infoListChunk(texts));
}
