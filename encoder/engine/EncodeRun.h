#pragma once
// An encoding run: the input's "data" chunk converted block by block into a Layer-3 format and
// written as a raw stream or a RIFF wave file (OutputWriter.h). It runs on the thread that calls
// Run, from start to end, and tells its progress and its failure through a ProgressReporter: the
// blocks of the data to come (0 for a stream, whose length is not known), the blocks converted so
// far, and 0 once the run is over. It shows nothing. A set cancel event ends it after the block under
// way, with a valid output.

#include "acm/Acm.h"
#include "engine/AutoResetEvent.h"
#include "engine/BufferedFile.h"
#include "engine/FormatRecord.h"
#include "engine/OutputWriter.h"
#include "engine/PcmFormat.h"
#include "engine/ProgressReporter.h"
#include "engine/TagTexts.h"

#include <QString>

#include <cstdint>
#include <optional>

class ConversionStream;

// What a run takes when it starts and keeps for its whole length.
struct EncodeJob {
    FormatRecord format;
    QString outputName;
    OutputForm form = OutputForm::RiffWave;
    std::uint32_t dataLength = 0;
    bool toEnd = false; // a stream: its data goes on to its end, whatever its size says
    PcmFormat inputFormat;
    BufferedFile input; // positioned at the first data byte
    TagTexts tags;      // none when the output is to carry none
};


class EncodeRun {
public:
    EncodeRun(EncodeJob job, ProgressReporter& reporter, AutoResetEvent& cancel);

    // The whole run; the input is closed and the output in place or given up when it returns.
    void Run();

private:
    // The conversion loop; the message of what ended it, 0 for the end of the data or a cancel.
    int Convert(ConversionStream& stream, OutputWriter& output);
    // `inputFrames` sample frames of the input as frames at the output's rate.
    std::uint32_t OutputFrames(std::uint64_t inputFrames) const;
    std::uint32_t InputFrames(std::uint64_t bytes) const;
    // What "fact" counts: the sample frames the stream decodes to, by the codec's tally when it
    // keeps one, else those of the data the codec has taken.
    std::uint32_t EncodedFrames(const std::optional<AcmStreamTally>& tally) const;

    EncodeJob m_job;
    ProgressReporter& m_reporter;
    AutoResetEvent& m_cancel;
    std::uint64_t m_converted = 0; // bytes of the data the codec has taken
};
