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

// The compression preview's dialog as the preview worker sees it: its labels by id, its progress bar
// and its commands. The worker reaches it only through calls carried to the main thread.
inline constexpr int PreviewProgressBar = 1000;
inline constexpr int PreviewStatusLabel = 1021;
inline constexpr int PreviewInputLabel = 1022;
inline constexpr int PreviewFormatLabel = 1023;
inline constexpr int PreviewEndCommand = 1;    // posted by the worker when it is done: ends the dialog
inline constexpr int PreviewCancelCommand = 2; // the Cancel button and Esc: asks the worker to stop

class EncoderPreviewDialog {
public:
    virtual ~EncoderPreviewDialog() = default;
    virtual void SetItemText(int id, const QString& text) = 0;
    virtual EncoderProgressBar& ProgressBar() = 0;
    virtual void OnCommand(int command) = 0;
};
