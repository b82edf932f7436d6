#include "engine/EncodeRun.h"

#include "engine/ConversionStream.h"
#include "engine/StringTable.h"

#include <algorithm>

namespace {
using Bytes = std::vector<std::uint8_t>;
} // namespace

EncodeRun::EncodeRun(EncodeJob job, ProgressReporter& reporter, AutoResetEvent& cancel)
    : m_job(std::move(job))
    , m_reporter(reporter)
    , m_cancel(cancel)
{
}

std::uint32_t EncodeRun::OutputFrames(std::uint64_t inputFrames) const
{
    const std::uint64_t inputRate = std::max<std::uint32_t>(m_job.inputFormat.samplesPerSec, 1);
    return static_cast<std::uint32_t>((inputFrames * m_job.format.SampleRate() + inputRate / 2) / inputRate);
}

std::uint32_t EncodeRun::InputFrames(std::uint64_t bytes) const
{
    return static_cast<std::uint32_t>(bytes / std::max<std::uint16_t>(m_job.inputFormat.blockAlign, 1));
}

std::uint32_t EncodeRun::EncodedFrames(const std::optional<AcmStreamTally>& tally) const
{
    return tally ? static_cast<std::uint32_t>(std::min<std::uint64_t>(tally->sampleFrames, UINT32_MAX))
                 : OutputFrames(InputFrames(m_converted));
}

void EncodeRun::Run()
{
    // A stream's length is not known: its bar stays empty.
    m_reporter.SetRange(m_job.toEnd ? 0 : static_cast<int>(m_job.dataLength / ConversionStream::SourceBlockSize));
    {
        ConversionStream stream;
        OutputWriter output(m_job.form, m_job.tags);
        if (!stream.Open(m_job.inputFormat, m_job.format)) {
            m_reporter.Failed(IdsConversionFailed);
        } else if (!output.Create(m_job.outputName)) {
            m_reporter.Failed(IdsOutputNotOpened);
        } else {
            // Until the end tells the counts, the header gives the whole input's.
            const auto leadIn = stream.Tally();
            const std::uint32_t wholeInput = OutputFrames(InputFrames(m_job.dataLength));
            const int messageId = output.WriteHeader(m_job.format, wholeInput, leadIn ? leadIn->infoFrame : Bytes{})
                                    ? Convert(stream, output)
                                    : IdsOutputIncomplete;
            const auto tally = stream.Tally();
            // After a refused write the output is given up, and a file it was to replace stays as it was.
            const bool complete = messageId != IdsOutputIncomplete
                               && output.Finish(EncodedFrames(tally), tally ? tally->infoFrame : Bytes{})
                               && output.Close();
            if (!complete)
                output.Discard();
            if (messageId != 0)
                m_reporter.Failed(messageId);
            else if (!complete)
                m_reporter.Failed(IdsOutputIncomplete);
        }
    }
    m_job.input.Close();
    m_reporter.SetPosition(0);
}

int EncodeRun::Convert(ConversionStream& stream, OutputWriter& output)
{
    DataReader data(m_job.input, m_job.dataLength, m_job.toEnd);
    int position = 0;
    auto n = stream.Fill(data);
    if (!n)
        return IdsInputNotRead;
    for (;;) {
        if (!stream.Convert(*n == 0))
            return IdsConversionFailed;
        m_converted += stream.SourceUsed();
        const auto produced = stream.Produced();
        if (*n == 0 && produced.empty())
            return 0;
        if (!output.WriteData(produced.data(), produced.size()))
            return IdsOutputIncomplete;
        n = stream.Fill(data);
        if (!n)
            return IdsInputNotRead;
        m_reporter.SetPosition(++position);
        if (m_cancel.Wait(std::chrono::milliseconds(0)))
            return 0;
    }
}
