#include "conversion/RowOrderReport.h"

#include "conversion/ErrorReport.h"

#include <algorithm>

RowOrderReport::RowOrderReport(const std::vector<TFileParam*>& entries, ConversionView& view, ErrorReport& report)
    : Entries(entries)
    , View(view)
    , Report(report)
    , Settled(entries.size(), NotSettled)
    , Pending(entries.size())
    , Reasons(entries.size())
    , EntrySeconds(entries.size(), 0.0)
{
}

void RowOrderReport::Considered(int32_t index)
{
    ConsideredCount = std::max(ConsideredCount, index + 1);
}

void RowOrderReport::AddLine(int32_t index, const QString& line)
{
    Reasons[size_t(index)] << line;
    if (index < ToldCount)
        Report.AddError(line);
    else
        Pending[size_t(index)] << line;
}

void RowOrderReport::Settle(int32_t index)
{
    if (index < 0 || size_t(index) >= Settled.size() || IsSettled(index))
        return;
    Settled[size_t(index)] = index < ConsideredCount ? Told : Silent;
    const auto count = int32_t(Entries.size());
    while (ToldCount < count && Settled[size_t(ToldCount)] != NotSettled) {
        for (const QString& line : Pending[size_t(ToldCount)])
            Report.AddError(line);
        Pending[size_t(ToldCount)].clear();
        if (Settled[size_t(ToldCount)] == Told)
            View.EntrySettled(*Entries[size_t(ToldCount)], ToldCount + 1, count, EntrySeconds[size_t(ToldCount)]);
        SecondsTold += EntrySeconds[size_t(ToldCount)];
        ++ToldCount;
    }
}
