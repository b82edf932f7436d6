#pragma once
// The output of a run: the Layer-3 stream led by an ID3v2 tag of the input's texts and the codec's
// Info frame, or a RIFF wave file that carries it with "fmt ", "fact" and "data" chunks and the
// texts in a "LIST" chunk of form "INFO" after "data" (written by riff/ChunkWriter.h, which refuses to
// let a size wrap).
//
// The file is written beside its path under a temporary name, locked, and put in place by Close
// (see files/ReplacingFile.h): a file it replaces stays whole until the run's output is complete,
// and a second run writing the same file at the same time can't create it. Every two seconds what
// was written goes to the file and, in RIFF form, its sizes are brought up to date
// (riff/SizeRefresh.h), so that even a killed run leaves a mostly valid file under the temporary name.

#include "engine/FormatRecord.h"
#include "engine/TagTexts.h"
#include "files/ReplacingFile.h"
#include "riff/Chunk.h"
#include "riff/ChunkWriter.h"
#include "riff/SizeRefresh.h"

#include <QString>

#include <vector>

enum class OutputForm { Raw, RiffWave };

class OutputWriter {
public:
    // `tags` go into the file; none when they are all empty.
    OutputWriter(OutputForm form, TagTexts tags);

    // False when the file can't be created, or another writer is writing it.
    bool Create(const QString& path);
    // Raw form: the ID3v2 tag, then `infoFrame` (may be empty; none on an output that can't seek),
    // rewritten by Finish; both go to the file with the first data, so that an empty stream stays
    // an empty file. RIFF form:
    // "RIFF" of form "WAVE", "fmt " with the record's 32 format bytes, "fact" with `sampleFrames`
    // (fixed by Finish) and "data" opened for the stream.
    bool WriteHeader(const FormatRecord& format, std::uint32_t sampleFrames,
                     const std::vector<std::uint8_t>& infoFrame);
    // False when the file did not take it all, or in RIFF form when its sizes could no longer be told.
    bool WriteData(const std::uint8_t* data, std::size_t size);
    // Raw form: `infoFrame` in place of the first one (both of one size). RIFF form: "fact" of
    // `sampleFrames`, then leaves "data" (with its pad byte), adds the "INFO" list and leaves
    // "RIFF", writing their sizes.
    bool Finish(std::uint32_t sampleFrames, const std::vector<std::uint8_t>& infoFrame);
    // Puts the file in place; false when it could not be written whole, or it is no longer the
    // file at its name (removed, or its folder, since it was created).
    bool Close();
    // Gives the file up: the path keeps what it had.
    void Discard();

private:
    bool WriteRiffHeader(const FormatRecord& format, std::uint32_t sampleFrames);
    bool WriteFactCount(std::uint32_t sampleFrames);
    bool WriteInfoList();
    bool WriteSizesSoFar(); // and flushes

    OutputForm form_;
    TagTexts tags_;
    ReplacingFile file_;
    riff::ChunkWriter riff_{file_};
    riff::Chunk riffChunk_;
    riff::Chunk factChunk_;
    riff::Chunk dataChunk_;
    std::vector<std::uint8_t> leadIn_; // of the raw form, until the first data
    std::uint64_t infoFrameAt_ = 0;
    std::size_t infoFrameSize_ = 0;
    riff::SizeRefresh refresh_;
};
