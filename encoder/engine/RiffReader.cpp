#include "engine/RiffReader.h"

#include <QtEndian>

namespace {

// The sum is 64-bit, so a size near 4 GiB can't wrap. Contents at 44 with size 5 end at 50, pad
// included.
std::int64_t paddedEnd(const RiffChunk& chunk)
{
    return chunk.dataOffset + chunk.size + (chunk.size & 1);
}

} // namespace

RiffReader::RiffReader(BufferedFile& file)
    : file_(file)
{
}

bool RiffReader::ReadHeader(RiffChunk& chunk)
{
    std::uint8_t header[8];
    const std::int64_t at = file_.Position();
    const auto read = file_.Read(header, sizeof header);
    if (at < 0 || !read || *read < sizeof header)
        return false;
    chunk.id = qFromLittleEndian<std::uint32_t>(header);
    chunk.size = qFromLittleEndian<std::uint32_t>(header + 4);
    chunk.formType = 0;
    chunk.dataOffset = at + 8;
    return true;
}

bool RiffReader::DescendRiff(RiffChunk& riff, std::uint32_t formType)
{
    RiffChunk chunk;
    while (ReadHeader(chunk)) {
        if (chunk.id == FourCC("RIFF")) {
            std::uint8_t type[4];
            const auto read = file_.Read(type, sizeof type);
            if (!read || *read < sizeof type)
                return false;
            if (qFromLittleEndian<std::uint32_t>(type) == formType) {
                chunk.formType = formType;
                riff = chunk;
                return true;
            }
        }
        // The seek is absolute, so the form type already read makes no difference.
        if (!Ascend(chunk))
            return false;
    }
    return false;
}

bool RiffReader::Next(RiffChunk& chunk, const RiffChunk& parent)
{
    return file_.Position() + 8 <= parent.dataOffset + parent.size && ReadHeader(chunk);
}

bool RiffReader::Descend(RiffChunk& chunk, const RiffChunk& parent, std::uint32_t id)
{
    RiffChunk found;
    while (Next(found, parent)) {
        if (found.id == id) {
            chunk = found;
            return true;
        }
        if (!Ascend(found))
            return false;
    }
    return false;
}

bool RiffReader::Ascend(const RiffChunk& chunk)
{
    return file_.Seek(paddedEnd(chunk));
}
