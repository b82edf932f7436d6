#include "engine/RiffWriter.h"

#include <QtEndian>

RiffWriter::RiffWriter(BufferedFile& file)
    : file_(file)
{
}

bool RiffWriter::Write(const void* data, std::size_t size)
{
    return file_.Write(data, size) == size;
}

bool RiffWriter::WriteHeader(RiffChunk& chunk, std::uint32_t id)
{
    chunk = RiffChunk{id, 0, 0, file_.Position() + 8};
    std::uint8_t header[8];
    qToLittleEndian(id, header);
    qToLittleEndian(std::uint32_t(0), header + 4);
    return chunk.dataOffset >= 8 && Write(header, sizeof header);
}

bool RiffWriter::CreateRiff(RiffChunk& riff, std::uint32_t formType)
{
    std::uint8_t type[4];
    qToLittleEndian(formType, type);
    if (!WriteHeader(riff, FourCC("RIFF")) || !Write(type, sizeof type))
        return false;
    riff.formType = formType;
    return true;
}

bool RiffWriter::CreateChunk(RiffChunk& chunk, std::uint32_t id)
{
    return WriteHeader(chunk, id);
}

bool RiffWriter::Ascend(RiffChunk& chunk)
{
    const std::int64_t end = file_.Position();
    if (end < chunk.dataOffset)
        return false;
    chunk.size = static_cast<std::uint32_t>(end - chunk.dataOffset);
    const std::uint8_t pad = 0;
    if ((chunk.size & 1) && !Write(&pad, 1))
        return false;
    std::uint8_t size[4];
    qToLittleEndian(chunk.size, size);
    return file_.Seek(chunk.dataOffset - 4) && Write(size, sizeof size) && file_.Seek(end + (chunk.size & 1));
}
