#pragma once
// Writes a RIFF file chunk by chunk into an output file (files/ReplacingFile.h). A chunk's size is a
// placeholder when it is created and is fixed when it is left, or brought up to date while it is
// still open.
//
// A size is never wrapped: in a "RIFF" form the file may grow only as far as its 32-bit sizes can
// tell (riff/SizeLimit.h), and a write or a size past that fails with EFBIG. In an "RF64" form the
// form's size and its "data" chunk's go to the "ds64" chunk that follows the form type, their 32-bit
// fields holding 0xffffffff.

#include "riff/Chunk.h"

#include <cstddef>
#include <cstdint>

class ReplacingFile;

namespace riff {

enum class Form { Riff, Rf64 };

class ChunkWriter {
public:
    explicit ChunkWriter(ReplacingFile& file);
    // For the next file the output file starts: forgets the form and the failure.
    void reset();

    // Starts the file with its form of `formType` ("WAVE"), forgetting the last file's form and failure.
    bool createForm(Chunk& form, std::uint32_t formType, Form kind = Form::Riff);
    bool createChunk(Chunk& chunk, std::uint32_t id);
    bool write(const void* data, std::size_t size);
    // Room in the file's buffer for `size` bytes, to be filled in place and then appended (a part of
    // it); null on failure, or when the room is more than the buffer holds or the form can tell.
    unsigned char* space(std::size_t size);
    bool append(std::size_t size);
    // Ends `chunk` at the end of what was written: a zero pad byte after an odd size, then its size.
    bool ascend(Chunk& chunk);
    // Writes the size that a chunk still open has so far, leaving it open.
    bool writeSizeSoFar(const Chunk& chunk);
    // The sample count that an "RF64" form's "ds64" chunk gives, written with the sizes.
    void setSampleCount(std::uint64_t frames) { sampleCount_ = frames; }

    // errno of the first failure, the file's or a refused size (EFBIG).
    int error() const;

private:
    bool refuse();
    bool fits(std::uint64_t more) const; // the file may grow by `more` bytes
    bool writeHeader(Chunk& chunk, std::uint32_t id);
    bool writeSize(const Chunk& chunk, std::uint64_t size);
    bool inDs64(const Chunk& chunk) const;

    ReplacingFile& file_;
    Form kind_ = Form::Riff;
    std::uint64_t ds64_ = 0; // file position of the "ds64" chunk's contents
    std::uint64_t sampleCount_ = 0;
    std::uint64_t limit_;
    int error_ = 0;
};

} // namespace riff
