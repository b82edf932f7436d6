#include "riff/InfoList.h"

#include "riff/ChunkReader.h"

#include <algorithm>

namespace riff {

namespace {

void put32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

std::uint32_t get32(const char* p)
{
    const auto byte = [p](int i) { return std::uint32_t(std::uint8_t(p[i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

// The chunk lies inside `parent` (its header does, as a search finds it).
bool inside(const Chunk& chunk, const Chunk& parent)
{
    return chunk.size <= parent.dataOffset + parent.size - chunk.dataOffset;
}

} // namespace

std::string infoListChunk(const InfoTexts& texts)
{
    std::string body;
    put32(body, fourCC("INFO"));
    bool any = false;
    for (const InfoText& info : texts) {
        if (info.text.empty())
            continue;
        any = true;
        put32(body, info.id);
        put32(body, std::uint32_t(info.text.size() + 1));
        body += info.text;
        body += '\0';
        if ((info.text.size() + 1) % 2 != 0)
            body += '\0';
    }
    if (!any)
        return {};
    std::string chunk;
    put32(chunk, fourCC("LIST"));
    put32(chunk, std::uint32_t(body.size()));
    return chunk + body;
}

std::optional<Chunk> findInfoList(ChunkReader& reader, const Chunk& form)
{
    reader.seek(form.dataOffset + 4);
    Chunk list;
    while (reader.descend(list, form, fourCC("LIST"))) {
        char type[4];
        const auto read = reader.read(type, sizeof type);
        if (read && *read == sizeof type && list.size >= 4 && get32(type) == fourCC("INFO") && inside(list, form))
            return list;
        reader.ascend(list);
    }
    return std::nullopt;
}

bool forEachInfoText(ChunkReader& reader, const Chunk& list, std::size_t mostTextBytes,
                     const std::function<void(InfoText&&)>& take)
{
    char type[4];
    reader.seek(list.dataOffset);
    const auto read = reader.read(type, sizeof type);
    if (list.id != fourCC("LIST") || list.size < 4 || !read || *read < sizeof type || get32(type) != fourCC("INFO"))
        return false;
    Chunk chunk;
    while (reader.next(chunk, list) && inside(chunk, list)) {
        InfoText info{chunk.id, std::string(std::size_t(std::min<std::uint64_t>(chunk.size, mostTextBytes)), '\0')};
        const auto count = reader.read(info.text.data(), info.text.size());
        info.text.resize(count ? *count : 0);
        const std::size_t zero = info.text.find('\0');
        info.cut = zero == std::string::npos && chunk.size > mostTextBytes;
        info.text.resize(std::min(zero, info.text.size()));
        take(std::move(info));
        reader.ascend(chunk);
    }
    return true;
}

std::optional<InfoTexts> readInfoList(ChunkReader& reader, const Chunk& list)
{
    InfoTexts texts;
    if (!forEachInfoText(reader, list, MostInfoTextBytes, [&](InfoText&& text) { texts.push_back(std::move(text)); }))
        return std::nullopt;
    return texts;
}

} // namespace riff
