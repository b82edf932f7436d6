#pragma once
// The command line's side of a run: messages and a percentage on stderr, and the end of the run
// ending the event loop that waits for it.

#include "engine/EngineInterfaces.h"

#include <QEventLoop>

class ConsoleReporter : public EncoderMessageSink, public EncoderProgressBar, public EncoderNotificationTarget {
public:
    explicit ConsoleReporter(QString programName);

    void ShowMessage(int messageId, const QString& text) override;
    void SetRange(int minimum, int maximum) override;
    void SetPosition(int position) override;
    void Notify(unsigned message) override;

    // Prints "<program>: <text>" on its own line.
    void Say(const QString& text);
    // Runs the event loop until the run's end is notified.
    void WaitForEnd();
    bool MessageShown() const { return messageShown_; }
    // Ends the percentage line, at 100% when the run went through.
    void EndProgress(bool complete);

private:
    QString programName_;
    QEventLoop loop_;
    bool ended_ = false;
    bool messageShown_ = false;
    int minimum_ = 0;
    int maximum_ = 0;
    int percent_ = -1; // the last one printed
};
