// The engine object (CLayer3Encoder) and its wave input reader. Its other parts:
// Layer3Encoder.codecs.cpp (finding the codec, its edition and about box),
// Layer3Encoder.formats.cpp (the formats offered for the input and the presets),
// Layer3Encoder.run.cpp (the encoding run on its worker) and Layer3Encoder.preview.cpp (the preview's
// worker and its start).

#include "engine/Layer3Encoder.h"

#include "engine/InfoList.h"
#include "engine/StringTable.h"
#include "riff/ChunkReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

#include <limits>

CLayer3Encoder::CLayer3Encoder()
{
    FindCodec();
}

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

namespace {

// Something is there, but not a regular file (after links); a missing file is for the open to report.
bool isOtherThanRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

// The input file as the RIFF reader takes it: a search goes forward only (as a stream can) and
// needs no length.
class InputSource final : public riff::Source {
public:
    explicit InputSource(BufferedFile& file)
        : file_(file)
    {
    }
    std::optional<std::size_t> readAt(std::uint64_t offset, void* into, std::size_t size) override
    {
        if (offset > std::uint64_t(std::numeric_limits<std::int64_t>::max()) || !file_.Seek(std::int64_t(offset)))
            return std::nullopt;
        return file_.Read(into, size);
    }
    std::optional<std::uint64_t> length() override { return std::nullopt; }

private:
    BufferedFile& file_;
};

// Standard input is read as it comes, a pipe too, when it is named so.
bool isStandardInput(const QString& path)
{
    return path == QLatin1StringView(StandardInputName);
}

} // namespace

bool CLayer3Encoder::OpenInput(const QString& path, bool checkOnly)
{
    const auto fail = [&](int messageId) { return ReportError(checkOnly ? 0 : messageId); };

    if (m_progressBar)
        m_progressBar->SetPosition(0);
    CancelEvent.Reset();
    // A pipe would block the open, a device (endless zeros) the chunk search.
    if (isOtherThanRegularFile(path) && !isStandardInput(path))
        return fail(IdsInputNotRegular);
    if (!m_inputFile.OpenForReading(path))
        return fail(IdsInputNotOpened);
    m_inputIsStream = m_inputFile.IsStream();

    InputSource source(m_inputFile);
    riff::ChunkReader reader(source);
    if (!reader.descendForm(m_riffChunk, riff::fourCC("WAVE"))
        || !reader.descend(m_subChunk, m_riffChunk, riff::fourCC("fmt ")))
        return fail(IdsCorruptInput);
    // A "fmt " shorter than its 16 bytes would take them from whatever follows it.
    if (m_subChunk.size < 16)
        return fail(IdsCorruptInput);
    std::uint8_t header[WaveFormat::Size] = {};
    const auto read = reader.read(header, 16);
    if (!read || *read < 16)
        return fail(IdsCorruptInput);
    m_inputFormat = *PcmFormat::fromBytes(header);
    if (m_inputFormat.formatTag != WaveFormatTagPcm)
        return fail(IdsNotPlainPcm);
    if (!reader.ascend(m_subChunk) || !reader.descend(m_subChunk, m_riffChunk, riff::fourCC("data")))
        return fail(IdsCorruptInput);
    // The data's length and place are 32-bit numbers here (an "RF64" file may have more).
    constexpr std::uint64_t Most32 = std::numeric_limits<std::uint32_t>::max();
    if (m_subChunk.size > Most32 || m_subChunk.dataOffset > Most32)
        return fail(IdsCorruptInput);
    m_dataLength = static_cast<std::uint32_t>(m_subChunk.size);
    if (checkOnly)
        return true;

    if (m_busyIndicator)
        m_busyIndicator->BeginBusy();
    BuildFormatList();
    if (m_busyIndicator)
        m_busyIndicator->EndBusy();
    m_inputName = path;
    m_dataOffset = static_cast<std::uint32_t>(m_subChunk.dataOffset);
    // A stream can't be opened again: it stays open at its data, and its tags, which can lie
    // anywhere in the file, are not looked for.
    m_inputTags = m_inputIsStream ? TagTexts{} : ReadInfoList(reader, m_riffChunk);
    if (!m_inputIsStream)
        m_inputFile.Close();
    return true;
}

bool CLayer3Encoder::ReopenInput()
{
    if (m_inputName.isEmpty())
        return false;
    if (m_inputIsStream)
        return (m_inputFile.IsOpen() && m_inputFile.Position() == m_dataOffset) || ReportError(IdsInputNotOpened);
    if (!m_inputFile.OpenForReading(m_inputName) || !m_inputFile.Seek(m_dataOffset))
        return ReportError(IdsInputNotOpened);
    return true;
}

bool CLayer3Encoder::ReportError(int messageId)
{
    if (QThread::currentThread() != m_mainThread.thread()) {
        CallOnMainThread([&] { ReportError(messageId); });
        return false;
    }
    m_inputName.clear();
    if (messageId != 0)
        ShowMessage(messageId);
    m_inputFile.Close();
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
