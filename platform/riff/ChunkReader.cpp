#include "riff/ChunkReader.h"

#include <algorithm>

namespace riff {

namespace {

std::uint32_t get32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint64_t get64(const unsigned char* p)
{
    return std::uint64_t(get32(p)) | std::uint64_t(get32(p + 4)) << 32;
}

// The "ds64" chunk: the form's size, the "data" chunk's, the sample count, the table's length; then
// the table, an id and a 64-bit size each.
constexpr std::size_t Ds64Fixed = 28;
constexpr std::size_t Ds64Entry = 12;
constexpr std::size_t Ds64MostEntries = 64;

} // namespace

std::string fourCCText(std::uint32_t code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[std::size_t(i)] = char((code >> (8 * i)) & 0xff);
    return text;
}

ChunkReader::ChunkReader(Source& source)
    : source_(source)
{
}

std::optional<std::size_t> ChunkReader::read(void* into, std::size_t size)
{
    const auto count = source_.readAt(position_, into, size);
    if (count)
        position_ += *count;
    return count;
}

std::uint64_t ChunkReader::sizeOf(std::uint32_t id, std::uint32_t stated) const
{
    if (!rf64_ || stated != SizeInDs64)
        return stated;
    if (id == fourCC("data"))
        return dataSize_;
    const auto entry = std::find_if(table_.begin(), table_.end(), [id](const auto& e) { return e.first == id; });
    return entry != table_.end() ? entry->second : stated;
}

bool ChunkReader::readHeader(Chunk& chunk)
{
    unsigned char header[8];
    const std::uint64_t at = position_;
    const auto count = read(header, sizeof header);
    if (!count || *count < sizeof header)
        return false;
    chunk = Chunk{get32(header), sizeOf(get32(header), get32(header + 4)), 0, at + 8};
    return true;
}

bool ChunkReader::readDs64()
{
    Chunk ds64;
    if (!readHeader(ds64) || ds64.id != fourCC("ds64") || ds64.size < Ds64Fixed)
        return false;
    unsigned char fixed[Ds64Fixed];
    const auto count = read(fixed, sizeof fixed);
    if (!count || *count < sizeof fixed)
        return false;
    formSize_ = get64(fixed);
    dataSize_ = get64(fixed + 8);
    table_.clear();
    const std::size_t entries = std::min<std::uint64_t>(
        {get32(fixed + 24), (ds64.size - Ds64Fixed) / Ds64Entry, Ds64MostEntries});
    for (std::size_t i = 0; i < entries; ++i) {
        unsigned char entry[Ds64Entry];
        const auto got = read(entry, sizeof entry);
        if (!got || *got < sizeof entry)
            return false;
        table_.emplace_back(get32(entry), get64(entry + 4));
    }
    return ascend(ds64);
}

bool ChunkReader::descendForm(Chunk& form, std::uint32_t formType)
{
    rf64_ = false; // the top level has plain sizes
    Chunk chunk;
    while (readHeader(chunk)) {
        if (chunk.id == fourCC("RIFF") || chunk.id == fourCC("RF64")) {
            unsigned char type[4];
            const auto count = read(type, sizeof type);
            if (!count || *count < sizeof type)
                return false;
            if (get32(type) == formType) {
                chunk.formType = formType;
                if (chunk.id == fourCC("RF64")) {
                    if (!readDs64())
                        return false;
                    rf64_ = true;
                    if (chunk.size == SizeInDs64)
                        chunk.size = formSize_;
                }
                form = chunk;
                return true;
            }
        }
        if (!ascend(chunk))
            return false;
    }
    return false;
}

bool ChunkReader::next(Chunk& chunk, const Chunk& parent)
{
    const std::uint64_t parentEnd = parent.dataOffset + std::min(parent.size, ~std::uint64_t(0) - parent.dataOffset);
    return position_ <= parentEnd && parentEnd - position_ >= 8 && readHeader(chunk);
}

bool ChunkReader::descend(Chunk& chunk, const Chunk& parent, std::uint32_t id)
{
    Chunk found;
    while (next(found, parent)) {
        if (found.id == id) {
            chunk = found;
            return true;
        }
        if (!ascend(found))
            return false;
    }
    return false;
}

bool ChunkReader::ascend(const Chunk& chunk)
{
    position_ = chunk.end();
    return true;
}

} // namespace riff
