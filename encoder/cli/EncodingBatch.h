#pragma once
// `orvello --encode FILE...`: the inputs encoded up to `jobs` at once, each job with its own engine
// and worker, in the order given; one progress line for the whole batch. Main thread only.
//
// A batch never replaces what it has written itself, nor any of its inputs: an input whose output
// is the output of an earlier input of the batch, or another of its inputs (the same file, also
// through a link), fails with a message. So does one whose output another run is writing (the file
// layer says so).

#include "engine/FormatPresets.h"

#include <QEventLoop>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CLayer3Encoder;
class ConsoleReporter;
class EncodingJob;


struct EncodeRequest {
    QStringList inputs;
    QStringList undecodable;             // names whose bytes Qt can't give back: such an input fails
    QString output;                      // one input only: the file to write
    std::optional<QString> outputFolder; // where the outputs go, named by the main dialog's rule
    QString conversionDir;               // the setting, used without an output folder
    bool writeWave = true;
    bool writeTags = true; // the input's tags go into its output
    Preset preset = Preset::Modem;
    std::optional<int> formatIndex;
    bool overwrite = false; // an existing file of a default name is replaced (else its input is left out)
    int jobs = 1;
};

// What became of one input, as --json tells it.
struct InputResult {
    QString input;
    QString output;                // empty when nothing was written
    QString status;                // done, failed, stopped
    QStringList reasons;           // the messages said about it
    std::optional<double> seconds; // of audio encoded, when known
    QString format;                // what the output holds; empty when nothing was written
};

class EncodingBatch {
public:
    EncodingBatch(const EncodeRequest& request, ConsoleReporter& console);
    ~EncodingBatch();
    EncodingBatch(const EncodingBatch&) = delete;
    EncodingBatch& operator=(const EncodingBatch&) = delete;

    // Encodes every input; returns once the last worker has ended.
    void Run();
    // Ctrl+C: no further input starts and the running ones are cancelled (each keeps a valid file).
    void Cancel();
    // Ends the progress line; says what a cancel left and, for several inputs, how many were encoded.
    void EndReport(bool interrupted);
    // 2 when a --format index isn't offered, 1 when an input failed; else `stopped` (the status of a
    // stop signal) when one came, 0 when every input was encoded.
    int ExitStatus(std::optional<int> stopped) const;
    // Told of each input as it ends, in the order given (a later input that ends first waits).
    std::function<void(const InputResult&)> onInputEnded;

private:
    friend class EncodingJob;
    enum class Outcome { Pending, Running, Encoded, Failed, Cancelled };
    struct Input {
        QString path;
        QString output;
        qint64 weight = 1; // its share of the progress line: its size
        Outcome outcome = Outcome::Pending;
        bool messageShown = false;
        bool wrote = false; // its run started writing its output
        QStringList messages;
        QString format; // the output's, once its run started
        std::optional<double> seconds;
    };

    // Starts the next inputs on the idle jobs.
    void StartInputs();
    // Sets the job's engine up for the input and starts its run; false when the input failed.
    bool StartOn(EncodingJob& job, Input& input);
    std::optional<int> ChooseFormat(EncodingJob& job, Input& input);
    // Why the input's output may not be written, said; false when it may.
    bool OutputRefused(Input& input);
    void JobEnded(EncodingJob& job);
    void ShowProgress();
    // A failure or a notice about the input (kept for --json), and what is under way (prose only).
    void Say(Input& input, const QString& text);
    void Tell(const Input& input, const QString& text);
    QString ProgressSuffix() const;
    // Tells onInputEnded of the inputs ended since, in order; `all` tells the rest too (the end).
    void TellEnded(bool all);

    const EncodeRequest& request_;
    ConsoleReporter& console_;
    std::vector<Input> inputs_;
    std::size_t next_ = 0;
    std::size_t told_ = 0; // inputs given to onInputEnded
    bool cancelled_ = false;
    bool formatNotOffered_ = false;
    QEventLoop loop_;
    std::vector<std::unique_ptr<EncodingJob>> jobs_;
};
