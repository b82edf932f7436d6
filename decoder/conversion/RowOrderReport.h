#pragma once
// What a run tells, in row order: an entry's report lines and its end reach the error report and
// the face only once every earlier entry has ended, whatever order the files end in. It also keeps
// what the result says of each entry: its reason, and the seconds of audio written for it.

#include "conversion/ConversionView.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class ErrorReport;

class RowOrderReport {
public:
    RowOrderReport(const std::vector<TFileParam*>& entries, ConversionView& view, ErrorReport& report);

    // The face has been shown the entry at `index` (and all before it).
    void Considered(int32_t index);
    // A failure line of the entry: reported when the entry is told (at once when it has been).
    void AddLine(int32_t index, const QString& line);
    // The entry's wave file holds `seconds` of audio.
    void Written(int32_t index, double seconds) { EntrySeconds[size_t(index)] = seconds; }
    // The entry's part is over: it is told with every entry after it that is waiting for it.
    void Settle(int32_t index);
    bool IsSettled(int32_t index) const { return Settled[size_t(index)] != NotSettled; }

    // The entry's failure lines, joined; empty for one that didn't fail.
    QString Reason(int32_t index) const { return Reasons[size_t(index)].join(u'\n'); }
    double Seconds(int32_t index) const { return EntrySeconds[size_t(index)]; }
    // Of the entries told, added up in row order: the same total whatever order the files ended in.
    double SecondsWritten() const { return SecondsTold; }

private:
    const std::vector<TFileParam*>& Entries;
    ConversionView& View;
    ErrorReport& Report;
    enum Settlement : char { NotSettled, Told, Silent }; // Silent: never come to, not told to the face
    std::vector<Settlement> Settled;
    std::vector<QStringList> Pending; // lines waiting for earlier entries
    std::vector<QStringList> Reasons;
    std::vector<double> EntrySeconds;
    int32_t ToldCount = 0;       // entries told, from the first
    int32_t ConsideredCount = 0; // entries shown to the face, from the first
    double SecondsTold = 0;
};
