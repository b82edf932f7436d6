#pragma once
// The engine: the named surface over its parts, the wave input (WaveInput.h), the codec and the
// Layer-3 formats offered for the input with the presets (FormatCatalogue.h), the encoding run
// (EncodeRun.h) and the compression preview (CompressionPreview.h), which it runs on a worker
// thread; and the output settings. Operations return true or false; every failure goes through
// ReportError, which shows its message and forgets the input. It is made and used on the main
// thread; what its worker reports is carried there to the interfaces of EngineInterfaces.h.

#include "acm/Acm.h"
#include "engine/AutoResetEvent.h"
#include "engine/EngineInterfaces.h"
#include "engine/FormatCatalogue.h"
#include "engine/FormatPresets.h"
#include "engine/FormatRecord.h"
#include "engine/PcmFormat.h"
#include "engine/TagTexts.h"
#include "engine/WaveInput.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct PreviewJob;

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
    std::uint16_t InputChannels() const { return m_input.Format().channels; }
    std::uint32_t InputSampleRate() const { return m_input.Format().samplesPerSec; }
    const PcmFormat& InputFormat() const { return m_input.Format(); }
    std::uint32_t DataLength() const { return m_input.DataLength(); }
    std::uint32_t DataOffset() const { return m_input.DataOffset(); }
    const QString& InputName() const { return m_input.Name(); }
    // The input is standard input on a pipe: read once, to its end, whatever its sizes say.
    bool InputIsStream() const { return m_input.IsStream(); }
    // The texts of the input's "INFO" list (none for a stream), which a run carries into its output
    // unless told not to.
    const TagTexts& InputTags() const { return m_input.Tags(); }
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
    bool FindCodec() { return m_catalogue.FindCodec(); }
    int EditionIndex() { return m_catalogue.EditionIndex(); }
    QString EditionName() { return m_catalogue.EditionName(); }
    // The codec shows its about box through `window` (the main dialog's); without a codec, a beep.
    void ShowCodecAbout(AcmDriverWindow& window);

    // The Layer-3 formats offered for the input, and the presets as indexes into them.
    int FormatCount() const { return m_catalogue.FormatCount(); }
    QString FormatName(int index) const { return m_catalogue.FormatName(index); }
    const std::vector<FormatRecord>& Formats() const { return m_catalogue.Formats(); }
    int LowestRateFormat() const { return PresetFormat(Preset::Lowest); }
    int ModemFormat() const { return PresetFormat(Preset::Modem); }
    int IsdnFormat() const { return PresetFormat(Preset::Isdn); }
    // The format a preset stands for; whether the codec's edition offers the ISDN preset.
    int PresetFormat(Preset preset) const { return m_catalogue.PresetFormat(preset); }
    bool IsdnPresetOffered() { return m_catalogue.PresetOffered(Preset::Isdn); }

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
    class RunReporter;
    class PreviewDialogReporter;

    bool OutputIsInput() const;
    void WaitForWorker();
    // The preview's checks and the input reopened; the worker's body.
    bool PreparePreview();
    void PreviewWorker(EncoderPreviewDialog& dialog, PreviewJob job, const QString& input, const QString& name);

    // Main thread only.
    void ShowMessage(int messageId);
    // What the worker reports, carried to the main thread.
    void CallOnMainThread(const std::function<void()>& call);
    void PostToMainThread(std::function<void()> call);
    void ShowProgressRange(int maximum);
    void ShowProgressPosition(int position);

    WaveInput m_input;
    FormatCatalogue m_catalogue;
    EncoderProgressBar* m_progressBar = nullptr;
    EncoderNotificationTarget* m_notifyTarget = nullptr;
    unsigned m_notifyMessage = 0;
    AutoResetEvent CancelEvent;
    int m_writeWave = 1;
    int m_formatIndex = 1;
    QString m_outputName;
    bool m_writeTags = true;

    EncoderMessageSink* m_messageSink = nullptr;
    EncoderBusyIndicator* m_busyIndicator = nullptr;
    QObject m_mainThread;                                    // context of the calls carried to the main thread
    std::chrono::steady_clock::time_point m_positionShownAt; // the worker's
    std::atomic<bool> m_running = false;
    std::unique_ptr<QThread> m_worker;
};
