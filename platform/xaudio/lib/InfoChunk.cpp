/*
 * Builds the tag chunk as a string: addText() appends one sub-chunk for each text that isn't
 * empty, and the list header goes in front once the body's size is known.
 */
#include "xaudio/lib/InfoChunk.h"

#include <cstdint>
#include <utility>

namespace {
// Least significant byte first, as RIFF wants: 300 becomes 2C 01 00 00.
void put32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xff);
}

void addText(std::string& chunk, const char* id, const std::string& text)
{
    if (text.empty())
        return;
    chunk.append(id, 4);
    put32(chunk, static_cast<std::uint32_t>(text.size() + 1));
    chunk += text;
    chunk += '\0';
    // The padding isn't counted in the size: "ab" is stored with size 3 and takes 4 bytes.
    if ((text.size() + 1) % 2 != 0)
        chunk += '\0';
}
} // namespace

std::string infoListChunk(const SourceTags& tags)
{
    if (tags.empty())
        return {};
    std::string body = "INFO";
    const std::pair<const char*, const std::string*> fields[] = {
        {"INAM", &tags.title},   {"IART", &tags.artist}, {"IPRD", &tags.album}, {"ICRD", &tags.year},
        {"ICMT", &tags.comment}, {"ITRK", &tags.track},  {"IGNR", &tags.genre},
    };
    for (const auto& [id, text] : fields)
        addText(body, id, *text);
    std::string chunk = "LIST";
    put32(chunk, static_cast<std::uint32_t>(body.size()));
    return chunk + body;
}
