// The encoding run: the worker converts the input's "data" chunk block by block into the chosen
// Layer-3 format and writes it as a raw stream or as a RIFF wave file.

#include "engine/Layer3Encoder.h"

#include "engine/ConversionStream.h"
#include "engine/OutputWriter.h"
#include "engine/StringTable.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {
using Bytes = std::vector<std::uint8_t>;
} // namespace

// What a run takes from the engine when it starts and keeps for its whole length.
struct CLayer3Encoder::EncodeJob {
    FormatRecord format;
    QString outputName;
    OutputForm form = OutputForm::RiffWave;
    std::uint32_t dataLength = 0;
    bool toEnd = false; // a stream: its data goes on to its end, whatever its size says
    PcmFormat inputFormat;
    BufferedFile input;          // positioned at the first data byte
    TagTexts tags;               // none when the output is to carry none
    std::uint64_t converted = 0; // bytes of the data the codec has taken

    // `inputFrames` sample frames of the input as frames at the output's rate.
    std::uint32_t OutputFrames(std::uint64_t inputFrames) const
    {
        const std::uint64_t inputRate = std::max<std::uint32_t>(inputFormat.samplesPerSec, 1);
        return static_cast<std::uint32_t>((inputFrames * format.SampleRate() + inputRate / 2) / inputRate);
    }
    std::uint32_t InputFrames(std::uint64_t bytes) const
    {
        return static_cast<std::uint32_t>(bytes / std::max<std::uint16_t>(inputFormat.blockAlign, 1));
    }
    // What "fact" counts: the sample frames the stream decodes to, by the codec's tally when it
    // keeps one, else those of the data the codec has taken.
    std::uint32_t EncodedFrames(const std::optional<AcmStreamTally>& tally) const
    {
        return tally ? static_cast<std::uint32_t>(std::min<std::uint64_t>(tally->sampleFrames, UINT32_MAX))
                     : OutputFrames(InputFrames(converted));
    }
};

bool CLayer3Encoder::OutputIsInput() const
{
    // The same file, also through a symbolic or a hard link.
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(m_inputName.toStdU16String()),
                                       std::filesystem::path(m_outputName.toStdU16String()), error);
}

bool CLayer3Encoder::StartEncoding()
{
    if (m_running || m_inputName.isEmpty() || m_outputName.isEmpty())
        return false;
    if (m_formatList.empty()) {
        ShowMessage(IdsNoFormats);
        return false;
    }
    if (m_formatIndex < 0 || m_formatIndex >= FormatCount())
        return false;
    if (OutputIsInput()) {
        ShowMessage(IdsOutputIsInput);
        return false;
    }
    if (!ReopenInput())
        return false;

    WaitForWorker(); // the last run's worker has posted its end and is leaving
    EncodeJob job{m_formatList[static_cast<std::size_t>(m_formatIndex)],
                  m_outputName,
                  m_writeWave ? OutputForm::RiffWave : OutputForm::Raw,
                  m_dataLength,
                  m_inputIsStream,
                  m_inputFormat,
                  std::move(m_inputFile),
                  m_writeTags ? m_inputTags : TagTexts{}};
    CancelEvent.Reset();
    m_running = true;
    m_worker.reset(QThread::create([this, job = std::move(job)]() mutable { EncodeWorker(std::move(job)); }));
    m_worker->start(QThread::NormalPriority);
    return true;
}

void CLayer3Encoder::RequestCancel()
{
    CancelEvent.Set();
}

void CLayer3Encoder::EncodeWorker(EncodeJob job)
{
    // A stream's length is not known: its bar stays empty.
    ShowProgressRange(job.toEnd ? 0 : static_cast<int>(job.dataLength / ConversionStream::SourceBlockSize));
    {
        ConversionStream stream;
        OutputWriter output(job.form, job.tags);
        if (!stream.Open(job.inputFormat, job.format)) {
            ReportError(IdsConversionFailed);
        } else if (!output.Create(job.outputName)) {
            ReportError(IdsOutputNotOpened);
        } else {
            // Until the end tells the counts, the header gives the whole input's.
            const auto leadIn = stream.Tally();
            const std::uint32_t wholeInput = job.OutputFrames(job.InputFrames(job.dataLength));
            const int messageId = output.WriteHeader(job.format, wholeInput, leadIn ? leadIn->infoFrame : Bytes{})
                                    ? Convert(job, stream, output)
                                    : IdsOutputIncomplete;
            const auto tally = stream.Tally();
            // After a refused write the output is given up, and a file it was to replace stays as it was.
            const bool complete = messageId != IdsOutputIncomplete
                               && output.Finish(job.EncodedFrames(tally), tally ? tally->infoFrame : Bytes{})
                               && output.Close();
            if (!complete)
                output.Discard();
            if (messageId != 0)
                ReportError(messageId);
            else if (!complete)
                ReportError(IdsOutputIncomplete);
        }
    }
    job.input.Close();
    ShowProgressPosition(0);
    m_running = false;
    PostToMainThread([this] {
        if (m_notifyTarget)
            m_notifyTarget->Notify(m_notifyMessage);
    });
}

int CLayer3Encoder::Convert(EncodeJob& job, ConversionStream& stream, OutputWriter& output)
{
    std::uint32_t remaining = job.dataLength;
    // Reads up to `size` bytes of the data into the source buffer behind `offset`.
    const auto read = [&](std::uint32_t offset, std::uint32_t size) -> std::optional<std::uint32_t> {
        const auto n = job.input.Read(stream.Source() + offset, job.toEnd ? size : std::min(size, remaining));
        if (!n)
            return std::nullopt;
        if (!job.toEnd)
            remaining -= static_cast<std::uint32_t>(*n);
        return static_cast<std::uint32_t>(*n);
    };

    int position = 0;
    auto n = read(0, ConversionStream::SourceBlockSize);
    if (!n)
        return IdsInputNotRead;
    std::uint32_t sourceLength = *n;
    for (;;) {
        if (!stream.Convert(sourceLength, *n == 0))
            return IdsConversionFailed;
        job.converted += stream.SourceUsed();
        const auto produced = stream.Produced();
        if (*n == 0 && produced.empty())
            return 0;
        if (!output.WriteData(produced.data(), produced.size()))
            return IdsOutputIncomplete;
        const std::uint32_t used = stream.SourceUsed();
        const std::uint32_t leftover = sourceLength - used;
        std::memmove(stream.Source(), stream.Source() + used, leftover);
        n = read(leftover, used);
        if (!n)
            return IdsInputNotRead;
        sourceLength = leftover + *n;
        ShowProgressPosition(++position);
        if (CancelEvent.Wait(std::chrono::milliseconds(0)))
            return 0;
    }
}
