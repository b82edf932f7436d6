#pragma once
// What the engine tells whoever drives it: the main dialog, the command line or a test. The engine
// calls these on the main thread only; what its worker reports is carried there. Each must outlive
// the engine or be unset before it goes.

#include <QString>

class EncoderMessageSink {
public:
    virtual ~EncoderMessageSink() = default;
    // Shows a string-table message; returns once it has been dismissed.
    virtual void ShowMessage(int messageId, const QString& text) = 0;
};

// A run's progress bar.
class EncoderProgressBar {
public:
    virtual ~EncoderProgressBar() = default;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetPosition(int position) = 0;
};

// Told when a run has ended, with the message number it was given.
class EncoderNotificationTarget {
public:
    virtual ~EncoderNotificationTarget() = default;
    virtual void Notify(unsigned message) = 0;
};

// The compression preview's dialog as the engine sees it. ShowModal (main thread) shows it and
// returns once it has ended: it starts the preview worker (StartPreviewWorker) when it is first
// shown, and only the worker's End ends it. The worker reaches the rest only through calls carried
// to the main thread.
class EncoderPreviewDialog {
public:
    virtual ~EncoderPreviewDialog() = default;
    virtual void ShowModal() = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetInputText(const QString& text) = 0;
    virtual void SetFormatText(const QString& text) = 0;
    virtual EncoderProgressBar& ProgressBar() = 0;
    virtual void End() = 0;
};

// Long work on the main thread (the format list of a new input) between BeginBusy and EndBusy: the
// main dialog shows the wait cursor meanwhile.
class EncoderBusyIndicator {
public:
    virtual ~EncoderBusyIndicator() = default;
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
};
