#pragma once
// The output of a run: the Layer-3 stream as it is, or a RIFF wave file that carries it with
// "fmt ", "fact" and "data" chunks.

#include "engine/BufferedFile.h"
#include "engine/FormatRecord.h"
#include "engine/RiffChunk.h"
#include "engine/RiffWriter.h"

enum class OutputForm { Raw, RiffWave };

class OutputWriter {
public:
    explicit OutputWriter(OutputForm form);

    // Creates the file, replacing an existing one.
    bool Create(const QString& path);
    // RIFF form: "RIFF" of form "WAVE", "fmt " with the record's 32 format bytes, "fact" with the
    // input's data length, and "data" opened for the stream.
    bool WriteHeader(const FormatRecord& format, std::uint32_t inputDataLength);
    bool WriteData(const std::uint8_t* data, std::size_t size);
    // RIFF form: leaves "data" (with its pad byte) and "RIFF", writing their sizes.
    bool Finish();
    // False when buffered bytes could not be written.
    bool Close();

private:
    OutputForm form_;
    BufferedFile file_;
    RiffWriter riff_{file_};
    RiffChunk riffChunk_;
    RiffChunk dataChunk_;
};
