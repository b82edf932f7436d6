#pragma once
// Whether an entry of a run may write its wave file. An existing file is asked about (or replaced,
// or kept, by the overwrite rule); whatever the rule and the answers, a run never writes over its
// own inputs (an entry's source itself, through a link too, or another input of the run) nor over a
// wave file that it has already written for another entry, nor over a file in use.

#include "conversion/ConversionView.h"

#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class OverwritePolicy {
public:
    // `entries` are the run's; `overwritePrompt` is the setting that the question's "Always
    // overwrite" box switches off.
    OverwritePolicy(const std::vector<TFileParam*>& entries, ConversionView& view, bool& overwritePrompt);

    struct Decision {
        enum Kind { Write, Skip, Cancel, Refuse } kind = Write;
        QString line; // Refuse: the report's line
    };
    // Asks about an existing wave file where the rule says so. Write and Refuse count the entry as
    // started; Skip goes on with the next entry, Cancel ends the run's starts.
    Decision Decide(const TFileParam& entry);
    // The entry's wave file is being written by this run.
    void Written(const TFileParam& entry);

    // The question, or a Yes to All / No to All given before in this run.
    int AskOverwrite(const QString& waveFile);
    // True when no one else is writing or holding the file, and it doesn't exist or can be opened
    // for writing.
    static bool CanWriteFile(const QString& path);
    int32_t GetLastAnswer() const { return LastAnswer; }

private:
    ConversionView& View;
    bool& OverwritePrompt;
    int32_t LastAnswer = 0;
    // The run's inputs as files (device and inode): links and other names of one file alike.
    std::set<std::pair<quint64, quint64>> Inputs;
    // The wave files this run has started writing, by their links-followed paths, with the entry of each.
    std::map<QString, const TFileParam*> WrittenWaves;
};
