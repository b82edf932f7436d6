#include "riff/InfoList.h"

#include "riff/ChunkReader.h"

#include <algorithm>

namespace riff {

namespace {

constexpr std::uint64_t MostListBytes = 1 << 20;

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

std::optional<InfoTexts> parseInfoList(std::span<const char> contents)
{
    if (contents.size() < 4 || get32(contents.data()) != fourCC("INFO"))
        return std::nullopt;
    InfoTexts texts;
    for (std::size_t at = 4; contents.size() - at >= 8;) {
        const std::uint32_t id = get32(contents.data() + at);
        const std::size_t stated = get32(contents.data() + at + 4);
        const std::size_t length = std::min(stated, contents.size() - at - 8);
        const std::string_view text(contents.data() + at + 8, length);
        texts.push_back({id, std::string(text.substr(0, text.find('\0')))});
        if (stated + (stated & 1) > contents.size() - at - 8)
            break;
        at += 8 + stated + (stated & 1);
    }
    return texts;
}

std::optional<InfoTexts> readInfoList(ChunkReader& reader, const Chunk& list)
{
    if (list.id != fourCC("LIST") || list.size > MostListBytes)
        return std::nullopt;
    std::string contents(list.size, '\0');
    reader.seek(list.dataOffset);
    const auto count = reader.read(contents.data(), contents.size());
    if (!count || *count < contents.size())
        return std::nullopt;
    return parseInfoList(contents);
}

} // namespace riff
