#pragma once
// The command line's console on stderr: messages, and on a terminal one progress line redrawn in
// place. Elsewhere no percentage is printed: the closing lines say what was done. Quiet, only
// the failures are printed.

#include "engine/EngineInterfaces.h"

class ConsoleReporter : public EncoderMessageSink {
public:
    // `live`: stderr is a terminal. `quiet`: Tell prints nothing.
    ConsoleReporter(QString programName, bool live, bool quiet = false);

    void ShowMessage(int messageId, const QString& text) override;

    // A failure: prints "<program>: <text>" on its own line.
    void Say(const QString& text);
    // What is under way or was done: as Say, but not when quiet.
    void Tell(const QString& text);
    bool MessageShown() const { return messageShown_; }
    bool Live() const { return live_; }
    // On a terminal, redraws the progress line as "<percent>%<suffix>" when the percentage has
    // grown or the suffix has changed.
    void ShowPercent(int percent, const QString& suffix = {});
    // Ends the progress line, at 100% when the run went through.
    void EndProgress(bool complete, const QString& suffix = {});

private:
    QString programName_;
    bool live_;
    bool quiet_;
    bool messageShown_ = false;
    int percent_ = -1; // the last one printed
    QString suffix_;
};
