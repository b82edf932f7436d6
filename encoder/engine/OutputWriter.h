#pragma once
// The output of a run: the Layer-3 stream as it is, or a RIFF wave file that carries it with
// "fmt ", "fact" and "data" chunks (written by riff/ChunkWriter.h, which refuses to let a size wrap).
//
// The file is written beside its path under a temporary name, locked, and put in place by Close
// (see files/ReplacingFile.h): a file it replaces stays whole until the run's output is complete,
// and a second run writing the same file at the same time can't create it. Every two seconds what
// was written goes to the file and, in RIFF form, its sizes are brought up to date
// (riff/SizeRefresh.h), so that even a killed run leaves a mostly valid file under the temporary name.

#include "engine/FormatRecord.h"
#include "files/ReplacingFile.h"
#include "riff/Chunk.h"
#include "riff/ChunkWriter.h"
#include "riff/SizeRefresh.h"

#include <QString>

enum class OutputForm { Raw, RiffWave };

class OutputWriter {
public:
    explicit OutputWriter(OutputForm form);

    // False when the file can't be created, or another writer is writing it.
    bool Create(const QString& path);
    // RIFF form: "RIFF" of form "WAVE", "fmt " with the record's 32 format bytes, "fact" with the
    // input's data length, and "data" opened for the stream.
    bool WriteHeader(const FormatRecord& format, std::uint32_t inputDataLength);
    // False when the file did not take it all, or in RIFF form when its sizes could no longer be told.
    bool WriteData(const std::uint8_t* data, std::size_t size);
    // RIFF form: leaves "data" (with its pad byte) and "RIFF", writing their sizes.
    bool Finish();
    // Puts the file in place; false when it could not be written whole, or it is no longer the
    // file at its name (removed, or its folder, since it was created).
    bool Close();
    // Gives the file up: the path keeps what it had.
    void Discard();

private:
    bool WriteSizesSoFar(); // and flushes

    OutputForm form_;
    ReplacingFile file_;
    riff::ChunkWriter riff_{file_};
    riff::Chunk riffChunk_;
    riff::Chunk dataChunk_;
    riff::SizeRefresh refresh_;
};
