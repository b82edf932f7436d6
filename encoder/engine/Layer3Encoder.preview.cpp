// The compression preview's worker: about the first five seconds of the input's data encoded into
// the chosen format, kept in memory and played through the wave mapper, which decodes them with an
// installed codec.

#include "engine/Layer3Encoder.h"

#include "engine/ConversionStream.h"
#include "engine/StringTable.h"
#include "waveout/WaveOut.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::uint64_t PreviewSeconds = 5;
// However short the slice, the preview plays this long unless it is cancelled.
constexpr auto PlaybackWait = std::chrono::milliseconds(5500);

} // namespace

bool CLayer3Encoder::PreparePreview()
{
    if (m_running || m_inputName.isEmpty())
        return false;
    if (m_formatList.empty()) {
        ShowMessage(IdsNoFormats);
        return false;
    }
    if (m_formatIndex < 0 || m_formatIndex >= FormatCount() || !ReopenInput())
        return false;
    WaitForWorker(); // the last run's worker has posted its end and is leaving
    CancelEvent.Reset();
    return true;
}

bool CLayer3Encoder::StartPreview(EncoderPreviewDialog& dialog)
{
    if (!PreparePreview())
        return false;
    dialog.ShowModal();
    WaitForWorker();
    return true;
}

void CLayer3Encoder::StartPreviewWorker(EncoderPreviewDialog& dialog)
{
    m_running = true;
    m_worker.reset(QThread::create([this, &dialog] { PreviewWorker(dialog); }));
    m_worker->start(QThread::NormalPriority);
}

void CLayer3Encoder::PreviewWorker(EncoderPreviewDialog& dialog)
{
    const FormatRecord format = m_formatList[static_cast<std::size_t>(m_formatIndex)];
    // In 64 bits: a byte rate of a few hundred MB/s would wrap five seconds of it in 32.
    const std::uint64_t inputBudget = std::uint64_t(m_inputFormat.avgBytesPerSec) * PreviewSeconds;
    const std::uint64_t outputBudget = std::uint64_t(format.ByteRate()) * PreviewSeconds;

    PostToMainThread([&dialog, input = m_inputName, name = FormatName(m_formatIndex)] {
        dialog.SetStatusText(QStringLiteral("Status: Preparing Preview..."));
        dialog.SetInputText(input);
        dialog.SetFormatText(name);
    });
    // The whole range, not cut to 16 bits.
    const auto blocks = static_cast<int>(std::min<std::uint64_t>(m_dataLength, inputBudget)
                                         / ConversionStream::SourceBlockSize);
    PostToMainThread([&dialog, blocks] { dialog.ProgressBar().SetRange(0, blocks); });

    {
        ConversionStream stream;
        std::vector<std::uint8_t> slice;
        if (!stream.Open(m_inputFormat, format))
            ReportError(IdsConversionFailed);
        else if (PrepareSlice(dialog, stream, inputBudget, outputBudget, slice))
            PlaySlice(dialog, format, slice);
    }
    m_inputFile.Close();
    m_running = false;
    PostToMainThread([&dialog] { dialog.End(); });
}

bool CLayer3Encoder::PrepareSlice(EncoderPreviewDialog& dialog, ConversionStream& stream, std::uint64_t inputBudget,
                                  std::uint64_t outputBudget, std::vector<std::uint8_t>& slice)
{
    std::uint32_t remaining = m_dataLength;
    // Reads up to `size` bytes of the data into the source buffer behind `offset`.
    const auto read = [&](std::uint32_t offset, std::uint32_t size) -> std::optional<std::uint32_t> {
        const auto n = m_inputFile.Read(stream.Source() + offset, std::min(size, remaining));
        if (!n)
            return std::nullopt;
        remaining -= static_cast<std::uint32_t>(*n);
        return static_cast<std::uint32_t>(*n);
    };

    auto n = read(0, ConversionStream::SourceBlockSize);
    std::uint32_t sourceLength = n.value_or(0);
    std::uint64_t consumed = 0;
    int position = 0;
    while (n) {
        // The codec's results are not tested: a conversion that fails produces nothing.
        stream.Convert(sourceLength, *n == 0);
        const auto produced = stream.Produced();
        if (*n == 0 && produced.empty())
            return true;
        // What goes beyond the output budget is dropped.
        const auto copied = std::min<std::uint64_t>(produced.size(), outputBudget - slice.size());
        slice.insert(slice.end(), produced.begin(), produced.begin() + static_cast<std::ptrdiff_t>(copied));
        if (slice.size() >= outputBudget)
            return true;
        const std::uint32_t used = stream.SourceUsed();
        const std::uint32_t leftover = sourceLength - used;
        std::memmove(stream.Source(), stream.Source() + used, leftover);
        n = read(leftover, used);
        if (!n)
            break;
        sourceLength = leftover + *n;
        consumed += *n;
        if (consumed >= inputBudget)
            return true;
        PostToMainThread([&dialog, at = position++] { dialog.ProgressBar().SetPosition(at); });
        if (CancelEvent.Wait(std::chrono::milliseconds(0)))
            return false;
    }
    // A read that failed, not the end of the data.
    ReportError(IdsInputNotRead);
    return false;
}

void CLayer3Encoder::PlaySlice(EncoderPreviewDialog& dialog, const FormatRecord& format,
                               const std::vector<std::uint8_t>& slice)
{
    WaveOut output;
    // No driver that decodes the format: no sound and no message.
    if (output.open(format.format) != WaveOutResult::Ok)
        return;
    PostToMainThread([&dialog] { dialog.SetStatusText(QStringLiteral("Status: Playing...")); });
    output.write(slice);
    CancelEvent.Wait(PlaybackWait);
    output.reset();
    output.close();
}
