// The compression preview on the engine's worker (CompressionPreview.h), played through the wave
// output and reported to the preview dialog on the main thread.

#include "engine/Layer3Encoder.h"

#include "engine/CompressionPreview.h"
#include "engine/StringTable.h"
#include "engine/WaveOutPreviewSink.h"

// The preview's reports, carried to its dialog; a failure shown through ReportError.
class CLayer3Encoder::PreviewDialogReporter final : public PreviewReporter {
public:
    PreviewDialogReporter(CLayer3Encoder& engine, EncoderPreviewDialog& dialog)
        : engine_(engine)
        , dialog_(dialog)
    {
    }
    void SetRange(int maximum) override
    {
        engine_.PostToMainThread([&dialog = dialog_, maximum] { dialog.ProgressBar().SetRange(0, maximum); });
    }
    void SetPosition(int position) override
    {
        engine_.PostToMainThread([&dialog = dialog_, position] { dialog.ProgressBar().SetPosition(position); });
    }
    void Failed(int messageId) override { engine_.ReportError(messageId); }
    void Playing() override
    {
        engine_.PostToMainThread([&dialog = dialog_] { dialog.SetStatusText(QStringLiteral("Status: Playing...")); });
    }

private:
    CLayer3Encoder& engine_;
    EncoderPreviewDialog& dialog_;
};

bool CLayer3Encoder::PreparePreview()
{
    if (m_running || m_input.Name().isEmpty())
        return false;
    if (FormatCount() == 0) {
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
    PreviewJob job{m_input.Format(), m_input.DataLength(), m_input.TakeFile(),
                   Formats()[static_cast<std::size_t>(m_formatIndex)]};
    m_running = true;
    // The texts are taken here, on the main thread, which alone changes the input.
    m_worker.reset(QThread::create(
        [this, &dialog, job = std::move(job), input = m_input.Name(), name = FormatName(m_formatIndex)]() mutable {
            PreviewWorker(dialog, std::move(job), input, name);
        }));
    m_worker->start(QThread::NormalPriority);
}

void CLayer3Encoder::PreviewWorker(EncoderPreviewDialog& dialog, PreviewJob job, const QString& input,
                                   const QString& name)
{
    PostToMainThread([&dialog, input, name] {
        dialog.SetStatusText(QStringLiteral("Status: Preparing Preview..."));
        dialog.SetInputText(input);
        dialog.SetFormatText(name);
    });
    {
        WaveOutPreviewSink sink;
        PreviewDialogReporter reporter(*this, dialog);
        CompressionPreview(std::move(job), sink, reporter, CancelEvent).Run();
    }
    m_running = false;
    PostToMainThread([&dialog] { dialog.End(); });
}
