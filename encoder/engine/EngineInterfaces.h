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
