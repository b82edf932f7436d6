#pragma once
// The engine: the wave input, the codec, the Layer-3 formats offered for the input, the output
// settings and the encoding run on a worker thread. Operations return true or false; every failure
// goes through ReportError, which shows its message and forgets the input. It is made and used on
// the main thread; its worker reports there through the interfaces of EngineInterfaces.h.

#include "acm/Acm.h"
#include "engine/AutoResetEvent.h"
#include "engine/BufferedFile.h"
#include "engine/EngineInterfaces.h"
#include "engine/FormatPresets.h"
#include "engine/FormatRecord.h"
#include "engine/PcmFormat.h"
#include "engine/TagTexts.h"
#include "riff/Chunk.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class ConversionStream;
class OutputWriter;

// The name under which OpenInput reads standard input, also from a pipe.
inline constexpr char StandardInputName[] = "/dev/stdin";

class CLayer3Encoder {
public:
    CLayer3Encoder();
    // Cancels a run that is still going and waits until its worker has closed the output.
    ~CLayer3Encoder();
    CLayer3Encoder(const CLayer3Encoder&) = delete;
    CLayer3Encoder& operator=(const CLayer3Encoder&) = delete;

    // Wave input. In check-only mode nothing is shown and the file stays open until the engine goes.
    bool OpenInput(const QString& path, bool checkOnly = false);
    bool ReopenInput();
    // Always false: forgets the input, shows message `messageId` unless it is 0, closes the input.
    bool ReportError(int messageId);
    std::uint16_t InputChannels() const { return m_inputFormat.channels; }
    std::uint32_t InputSampleRate() const { return m_inputFormat.samplesPerSec; }
    const PcmFormat& InputFormat() const { return m_inputFormat; }
    std::uint32_t DataLength() const { return m_dataLength; }
    std::uint32_t DataOffset() const { return m_dataOffset; }
    const QString& InputName() const { return m_inputName; }
    // The input is standard input on a pipe: read once, to its end, whatever its sizes say.
    bool InputIsStream() const { return m_inputIsStream; }
    // The texts of the input's "INFO" list (none for a stream), which a run carries into its output
    // unless told not to.
    const TagTexts& InputTags() const { return m_inputTags; }
    bool GetWriteTags() const { return m_writeTags; }
    void SetWriteTags(bool writeTags) { m_writeTags = writeTags; }

    void SetMessageSink(EncoderMessageSink* sink) { m_messageSink = sink; }
    void SetBusyIndicator(EncoderBusyIndicator* indicator) { m_busyIndicator = indicator; }
    void SetProgressBar(EncoderProgressBar* bar) { m_progressBar = bar; }
    void SetNotificationTarget(EncoderNotificationTarget* target, unsigned message);
    int GetWriteWave() const { return m_writeWave; }
    void SetWriteWave(int writeWave) { m_writeWave = writeWave ? 1 : 0; }
    int GetFormatIndex() const { return m_formatIndex; }
    void SetFormatIndex(int index) { m_formatIndex = index; }
    const QString& GetOutputName() const { return m_outputName; }
    void SetOutputName(const QString& name) { m_outputName = name; }

    // The codec and its edition.
    bool FindCodec();
    int EditionIndex();
    QString EditionName();
    // The codec shows its about box through `window` (the main dialog's); without a codec, a beep.
    void ShowCodecAbout(AcmDriverWindow& window);

    // The Layer-3 formats offered for the input, and the presets as indexes into them.
    int FormatCount() const { return static_cast<int>(m_formatList.size()); }
    QString FormatName(int index) const;
    const std::vector<FormatRecord>& Formats() const { return m_formatList; }
    int LowestRateFormat() const;
    int ModemFormat() const;
    int IsdnFormat() const;
    // The format a preset stands for; whether the codec's edition offers the ISDN preset.
    int PresetFormat(Preset preset) const;
    bool IsdnPresetOffered();

    // A run: true when the worker has started; it ends with the notification, also after a failure.
    bool StartEncoding();
    void RequestCancel();
    bool IsEncoding() const { return m_running; }

    // The compression preview: shows `dialog` modally (CPreviewDlg), whose worker encodes about the
    // first five seconds of the input into the chosen format and plays them. True once the dialog
    // has ended; false when it was not shown.
    bool StartPreview(EncoderPreviewDialog& dialog);
    // The preview dialog starts the worker once it is shown; the worker ends it with its command 1.
    void StartPreviewWorker(EncoderPreviewDialog& dialog);

private:
    struct EncodeJob;

    void BuildFormatList();
    void EncodeWorker(EncodeJob job);
    // The conversion loop of a run; the message of what ended it, 0 for the end of the data or a cancel.
    int Convert(EncodeJob& job, ConversionStream& stream, OutputWriter& output);
    bool OutputIsInput() const;
    void WaitForWorker();

    // The preview: its checks and the input reopened; the thread body; the slice of Layer-3 data
    // made (false when cancelled or failed); its playback.
    bool PreparePreview();
    void PreviewWorker(EncoderPreviewDialog& dialog);
    bool PrepareSlice(EncoderPreviewDialog& dialog, ConversionStream& stream, std::uint64_t inputBudget,
                      std::uint64_t outputBudget, std::vector<std::uint8_t>& slice);
    void PlaySlice(EncoderPreviewDialog& dialog, const FormatRecord& format, const std::vector<std::uint8_t>& slice);

    // Main thread only.
    void ShowMessage(int messageId);
    // What the worker reports, carried to the main thread.
    void CallOnMainThread(const std::function<void()>& call);
    void PostToMainThread(std::function<void()> call);
    void ShowProgressRange(int maximum);
    void ShowProgressPosition(int position);

    riff::Chunk m_riffChunk;
    riff::Chunk m_subChunk;
    BufferedFile m_inputFile;
    PcmFormat m_inputFormat;
    std::uint32_t m_dataLength = 0;
    EncoderProgressBar* m_progressBar = nullptr;
    EncoderNotificationTarget* m_notifyTarget = nullptr;
    unsigned m_notifyMessage = 0;
    AutoResetEvent CancelEvent;
    int m_writeWave = 1;
    int m_formatIndex = 1;
    QString m_outputName;
    QString m_inputName;
    bool m_inputIsStream = false;
    std::uint32_t m_dataOffset = 0;
    TagTexts m_inputTags;
    bool m_writeTags = true;
    AcmDriverId m_codecDriver;
    int m_editionIndex = -1;
    std::vector<FormatRecord> m_formatList;

    EncoderMessageSink* m_messageSink = nullptr;
    EncoderBusyIndicator* m_busyIndicator = nullptr;
    QObject m_mainThread;                                    // context of the calls carried to the main thread
    std::chrono::steady_clock::time_point m_positionShownAt; // the worker's
    std::atomic<bool> m_running = false;
    std::unique_ptr<QThread> m_worker;
};
