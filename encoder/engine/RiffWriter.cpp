/*
 * Appends chunks to a file and patches their sizes in place afterwards. Each descriptor remembers
 * where its contents start; Ascend and WriteSizeSoFar take the distance from there to the file's
 * end as the size, so an inner chunk has to be left before its parent.
 */
#include "engine/RiffWriter.h"

#include <QtEndian>

RiffWriter::RiffWriter(ReplacingFile& file)
    : file_(file)
{
}

bool RiffWriter::Write(const void* data, std::size_t size)
{
    return file_.Write(data, size);
}

bool RiffWriter::WriteHeader(RiffChunk& chunk, std::uint32_t id)
{
    // A header goes at the file's end, so the contents start 8 bytes after the current size.
    chunk = RiffChunk{id, 0, 0, static_cast<std::int64_t>(file_.Size()) + 8};
    std::uint8_t header[8];
    qToLittleEndian(id, header);
    qToLittleEndian(std::uint32_t(0), header + 4);
    return Write(header, sizeof header);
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

bool RiffWriter::WriteSize(const RiffChunk& chunk, std::uint32_t size)
{
    std::uint8_t bytes[4];
    qToLittleEndian(size, bytes);
    return file_.WriteAt(static_cast<std::uint64_t>(chunk.dataOffset - 4), bytes, sizeof bytes);
}

bool RiffWriter::Ascend(RiffChunk& chunk)
{
    const auto end = static_cast<std::int64_t>(file_.Size());
    if (end < chunk.dataOffset)
        return false;
    // Taken before the pad is written: 5 bytes of contents store size 5 but take 6 in the file.
    chunk.size = static_cast<std::uint32_t>(end - chunk.dataOffset);
    const std::uint8_t pad = 0;
    return (!(chunk.size & 1) || Write(&pad, 1)) && WriteSize(chunk, chunk.size);
}

bool RiffWriter::WriteSizeSoFar(const RiffChunk& chunk)
{
    const auto end = static_cast<std::int64_t>(file_.Size());
    return end >= chunk.dataOffset && WriteSize(chunk, static_cast<std::uint32_t>(end - chunk.dataOffset));
}
