// The encoding run on the engine's worker (EncodeRun.h), its reports carried to the main thread.

#include "engine/Layer3Encoder.h"

#include "engine/EncodeRun.h"
#include "engine/StringTable.h"

#include <filesystem>

// The run's reports: the progress to the engine's bar, a failure shown through ReportError.
class CLayer3Encoder::RunReporter final : public ProgressReporter {
public:
    explicit RunReporter(CLayer3Encoder& engine)
        : engine_(engine)
    {
    }
    void SetRange(int maximum) override { engine_.ShowProgressRange(maximum); }
    void SetPosition(int position) override { engine_.ShowProgressPosition(position); }
    void Failed(int messageId) override { engine_.ReportError(messageId); }

private:
    CLayer3Encoder& engine_;
};

bool CLayer3Encoder::OutputIsInput() const
{
    // The same file, also through a symbolic or a hard link.
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(m_input.Name().toStdU16String()),
                                       std::filesystem::path(m_outputName.toStdU16String()), error);
}

bool CLayer3Encoder::StartEncoding()
{
    if (m_running || m_input.Name().isEmpty() || m_outputName.isEmpty())
        return false;
    if (FormatCount() == 0) {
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
    EncodeJob job{Formats()[static_cast<std::size_t>(m_formatIndex)],
                  m_outputName,
                  m_writeWave ? OutputForm::RiffWave : OutputForm::Raw,
                  m_input.DataLength(),
                  m_input.IsStream(),
                  m_input.Format(),
                  m_input.TakeFile(),
                  m_writeTags ? m_input.Tags() : TagTexts{}};
    CancelEvent.Reset();
    m_running = true;
    m_worker.reset(QThread::create([this, job = std::move(job)]() mutable {
        RunReporter reporter(*this);
        EncodeRun(std::move(job), reporter, CancelEvent).Run();
        m_running = false;
        PostToMainThread([this] {
            if (m_notifyTarget)
                m_notifyTarget->Notify(m_notifyMessage);
        });
    }));
    m_worker->start(QThread::NormalPriority);
    return true;
}

void CLayer3Encoder::RequestCancel()
{
    CancelEvent.Set();
}
