#include "engine/CompressionPreview.h"

#include "engine/ConversionStream.h"
#include "engine/StringTable.h"

#include <algorithm>

namespace {

constexpr std::uint64_t PreviewSeconds = 5;
constexpr auto PlaybackWait = std::chrono::milliseconds(5500);

} // namespace

CompressionPreview::CompressionPreview(PreviewJob job, PreviewSink& sink, PreviewReporter& reporter,
                                       AutoResetEvent& cancel)
    : m_job(std::move(job))
    , m_sink(sink)
    , m_reporter(reporter)
    , m_cancel(cancel)
    // In 64 bits: a byte rate of a few hundred MB/s would wrap five seconds of it in 32.
    , m_inputBudget(std::uint64_t(m_job.inputFormat.avgBytesPerSec) * PreviewSeconds)
    , m_outputBudget(std::uint64_t(m_job.format.ByteRate()) * PreviewSeconds)
{
}

void CompressionPreview::Run()
{
    // The whole range, not cut to 16 bits.
    m_reporter.SetRange(static_cast<int>(std::min<std::uint64_t>(m_job.dataLength, m_inputBudget)
                                         / ConversionStream::SourceBlockSize));
    {
        ConversionStream stream;
        if (!stream.Open(m_job.inputFormat, m_job.format))
            m_reporter.Failed(IdsConversionFailed);
        else if (MakeSlice(stream))
            PlaySlice();
    }
    m_job.input.Close();
}

bool CompressionPreview::MakeSlice(ConversionStream& stream)
{
    DataReader data(m_job.input, m_job.dataLength, false);
    auto n = stream.Fill(data);
    std::uint64_t consumed = 0;
    int position = 0;
    while (n) {
        // The codec's results are not tested: a conversion that fails produces nothing.
        stream.Convert(*n == 0);
        const auto produced = stream.Produced();
        if (*n == 0 && produced.empty())
            return true;
        // What goes beyond the output budget is dropped.
        const auto copied = std::min<std::uint64_t>(produced.size(), m_outputBudget - m_slice.size());
        m_slice.insert(m_slice.end(), produced.begin(), produced.begin() + static_cast<std::ptrdiff_t>(copied));
        if (m_slice.size() >= m_outputBudget)
            return true;
        n = stream.Fill(data);
        if (!n)
            break;
        consumed += *n;
        if (consumed >= m_inputBudget)
            return true;
        m_reporter.SetPosition(position++);
        if (m_cancel.Wait(std::chrono::milliseconds(0)))
            return false;
    }
    // A read that failed, not the end of the data.
    m_reporter.Failed(IdsInputNotRead);
    return false;
}

void CompressionPreview::PlaySlice()
{
    // No driver that decodes the format: no sound and no message.
    if (!m_sink.Open(m_job.format))
        return;
    m_reporter.Playing();
    m_sink.Play(m_slice);
    m_cancel.Wait(PlaybackWait);
    m_sink.Stop();
}
