// The engine object: the wave input opened and reopened, its failures shown, and what the worker
// reports carried to the main thread. Its other files: Layer3Encoder.about.cpp (the codec's about
// box), Layer3Encoder.run.cpp (the encoding run on its worker) and Layer3Encoder.preview.cpp (the
// preview's worker and its start).

#include "engine/Layer3Encoder.h"

#include "engine/StringTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

CLayer3Encoder::CLayer3Encoder() = default;

CLayer3Encoder::~CLayer3Encoder()
{
    RequestCancel();
    WaitForWorker();
}

void CLayer3Encoder::SetNotificationTarget(EncoderNotificationTarget* target, unsigned message)
{
    m_notifyTarget = target;
    m_notifyMessage = message;
}

bool CLayer3Encoder::OpenInput(const QString& path, bool checkOnly)
{
    if (m_progressBar)
        m_progressBar->SetPosition(0);
    CancelEvent.Reset();
    if (const int messageId = m_input.Open(path, checkOnly))
        return ReportError(checkOnly ? 0 : messageId);
    if (checkOnly)
        return true;

    if (m_busyIndicator)
        m_busyIndicator->BeginBusy();
    m_catalogue.BuildFormatList(m_input.Format());
    if (m_busyIndicator)
        m_busyIndicator->EndBusy();
    return true;
}

bool CLayer3Encoder::ReopenInput()
{
    if (m_input.Name().isEmpty())
        return false;
    if (const int messageId = m_input.Reopen())
        return ReportError(messageId);
    return true;
}

bool CLayer3Encoder::ReportError(int messageId)
{
    if (QThread::currentThread() != m_mainThread.thread()) {
        CallOnMainThread([&] { ReportError(messageId); });
        return false;
    }
    m_input.Forget();
    if (messageId != 0)
        ShowMessage(messageId);
    return false;
}

void CLayer3Encoder::ShowMessage(int messageId)
{
    if (m_messageSink)
        m_messageSink->ShowMessage(messageId, StringTableText(messageId));
}

void CLayer3Encoder::CallOnMainThread(const std::function<void()>& call)
{
    if (QThread::currentThread() == m_mainThread.thread())
        call();
    else
        QMetaObject::invokeMethod(&m_mainThread, call, Qt::BlockingQueuedConnection);
}

void CLayer3Encoder::PostToMainThread(std::function<void()> call)
{
    if (QThread::currentThread() == m_mainThread.thread())
        call();
    else
        QMetaObject::invokeMethod(&m_mainThread, std::move(call), Qt::QueuedConnection);
}

void CLayer3Encoder::ShowProgressRange(int maximum)
{
    PostToMainThread([this, maximum] {
        if (m_progressBar)
            m_progressBar->SetRange(0, maximum);
    });
}

void CLayer3Encoder::ShowProgressPosition(int position)
{
    // A wake-up of the main thread for every block would slow the run down: a few dozen a second
    // move the bar as smoothly. The return to 0 at the end always goes.
    constexpr auto Interval = std::chrono::milliseconds(40);
    const auto now = std::chrono::steady_clock::now();
    if (position != 0 && now - m_positionShownAt < Interval)
        return;
    m_positionShownAt = now;
    PostToMainThread([this, position] {
        if (m_progressBar)
            m_progressBar->SetPosition(position);
    });
}

void CLayer3Encoder::WaitForWorker()
{
    if (!m_worker)
        return;
    // The worker may be waiting for the main thread to show a message.
    while (!m_worker->wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents();
    m_worker.reset();
}
