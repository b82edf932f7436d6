#pragma once
// The compression preview: about the first five seconds of the input's data encoded into a Layer-3
// format and kept in memory (a slice within two budgets: five seconds of the input's byte rate
// read, five seconds of the format's written; what goes beyond is dropped), then played through a
// PreviewSink for five and a half seconds, however short the slice, unless the cancel event is set.
// It runs on the thread that calls Run and tells its progress through a PreviewReporter; it shows
// nothing.

#include "engine/AutoResetEvent.h"
#include "engine/BufferedFile.h"
#include "engine/FormatRecord.h"
#include "engine/PcmFormat.h"
#include "engine/PreviewSink.h"
#include "engine/ProgressReporter.h"

#include <cstdint>
#include <vector>

class ConversionStream;

// What a preview takes: the input positioned at its first data byte, its format and data length,
// and the format to encode into.
struct PreviewJob {
    PcmFormat inputFormat;
    std::uint32_t dataLength = 0;
    BufferedFile input;
    FormatRecord format;
};

// What a preview tells, on its thread: the blocks of the slice to read, then each block read
// (counted from 0), a failure once at most, and when the playing starts.
class PreviewReporter : public ProgressReporter {
public:
    virtual void Playing() = 0;
};

class CompressionPreview {
public:
    CompressionPreview(PreviewJob job, PreviewSink& sink, PreviewReporter& reporter, AutoResetEvent& cancel);

    // The slice made and played; the input is closed when it returns.
    void Run();

private:
    // False when cancelled or failed.
    bool MakeSlice(ConversionStream& stream);
    void PlaySlice();

    PreviewJob m_job;
    PreviewSink& m_sink;
    PreviewReporter& m_reporter;
    AutoResetEvent& m_cancel;
    std::uint64_t m_inputBudget;
    std::uint64_t m_outputBudget;
    std::vector<std::uint8_t> m_slice;
};
