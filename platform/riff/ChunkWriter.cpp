#include "riff/ChunkWriter.h"

#include "files/ReplacingFile.h"
#include "riff/SizeLimit.h"

#include <cerrno>

namespace riff {

namespace {

template <std::size_t N>
void putLittleEndian(unsigned char (&bytes)[N], std::uint64_t value, std::size_t at, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The fixed part of the "ds64" chunk: the form's size, the "data" chunk's, the sample count, and an
// empty table.
constexpr std::size_t Ds64Bytes = 28;

} // namespace

ChunkWriter::ChunkWriter(ReplacingFile& file)
    : file_(file)
    , limit_(sizeFieldLimit())
{
}

void ChunkWriter::reset()
{
    kind_ = Form::Riff;
    ds64_ = 0;
    sampleCount_ = 0;
    limit_ = sizeFieldLimit();
    error_ = 0;
}

int ChunkWriter::error() const
{
    return error_ ? error_ : file_.Error();
}

bool ChunkWriter::refuse()
{
    if (!error_)
        error_ = EFBIG;
    return false;
}

bool ChunkWriter::fits(std::uint64_t more) const
{
    if (kind_ == Form::Rf64)
        return true;
    const std::uint64_t length = file_.Size();
    return length + more <= limit_ + 8 && length + more >= length;
}

bool ChunkWriter::write(const void* data, std::size_t size)
{
    if (error_ || !fits(size))
        return refuse();
    return file_.Write(data, size);
}

unsigned char* ChunkWriter::space(std::size_t size)
{
    if (error_ || !fits(size)) {
        refuse();
        return nullptr;
    }
    return file_.Space(size);
}

bool ChunkWriter::append(std::size_t size)
{
    if (error_ || !fits(size))
        return refuse();
    return file_.Append(size);
}

bool ChunkWriter::writeHeader(Chunk& chunk, std::uint32_t id)
{
    chunk = Chunk{id, 0, 0, file_.Size() + 8};
    unsigned char header[8] = {};
    putLittleEndian(header, id, 0, 4);
    if (inDs64(chunk))
        putLittleEndian(header, SizeInDs64, 4, 4);
    return write(header, sizeof header);
}

bool ChunkWriter::createForm(Chunk& form, std::uint32_t formType, Form kind)
{
    reset();
    kind_ = kind;
    unsigned char type[4];
    putLittleEndian(type, formType, 0, 4);
    if (!writeHeader(form, kind == Form::Rf64 ? fourCC("RF64") : fourCC("RIFF")) || !write(type, sizeof type))
        return false;
    form.formType = formType;
    if (kind != Form::Rf64)
        return true;
    Chunk ds64;
    const unsigned char placeholder[Ds64Bytes] = {};
    if (!writeHeader(ds64, fourCC("ds64")) || !write(placeholder, sizeof placeholder))
        return false;
    ds64_ = ds64.dataOffset;
    return ascend(ds64);
}

bool ChunkWriter::createChunk(Chunk& chunk, std::uint32_t id)
{
    return writeHeader(chunk, id);
}

bool ChunkWriter::inDs64(const Chunk& chunk) const
{
    return kind_ == Form::Rf64 && (chunk.id == fourCC("RF64") || chunk.id == fourCC("data"));
}

bool ChunkWriter::writeSize(const Chunk& chunk, std::uint64_t size)
{
    if (error_)
        return false;
    if (inDs64(chunk)) {
        unsigned char fields[16] = {};
        const bool data = chunk.id == fourCC("data");
        putLittleEndian(fields, size, 0, 8);
        putLittleEndian(fields, sampleCount_, 8, 8);
        return file_.WriteAt(ds64_ + (data ? 8 : 0), fields, data ? 16 : 8);
    }
    if (size > limit_)
        return refuse();
    unsigned char field[4];
    putLittleEndian(field, size, 0, 4);
    return file_.WriteAt(chunk.dataOffset - 4, field, sizeof field);
}

bool ChunkWriter::ascend(Chunk& chunk)
{
    const std::uint64_t end = file_.Size();
    if (end < chunk.dataOffset)
        return false;
    chunk.size = end - chunk.dataOffset;
    const unsigned char pad = 0;
    return (!(chunk.size & 1) || write(&pad, 1)) && writeSize(chunk, chunk.size);
}

bool ChunkWriter::writeSizeSoFar(const Chunk& chunk)
{
    const std::uint64_t end = file_.Size();
    return end >= chunk.dataOffset && writeSize(chunk, end - chunk.dataOffset);
}

} // namespace riff
