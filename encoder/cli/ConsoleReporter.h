#pragma once
// The command line's console: messages and one progress line on stderr.

#include "engine/EngineInterfaces.h"

class ConsoleReporter : public EncoderMessageSink {
public:
    explicit ConsoleReporter(QString programName);

    void ShowMessage(int messageId, const QString& text) override;

    // Prints "<program>: <text>" on its own line.
    void Say(const QString& text);
    bool MessageShown() const { return messageShown_; }
    // Redraws the progress line as "<percent>%<suffix>" when the percentage has grown or the suffix
    // has changed.
    void ShowPercent(int percent, const QString& suffix = {});
    // Ends the progress line, at 100% when the run went through.
    void EndProgress(bool complete, const QString& suffix = {});

private:
    QString programName_;
    bool messageShown_ = false;
    int percent_ = -1; // the last one printed
    QString suffix_;
};
