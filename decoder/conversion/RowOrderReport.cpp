#include "conversion/RowOrderReport.h"

#include "conversion/ErrorReport.h"

#include <algorithm>

RowOrderReport::RowOrderReport(const std::vector<TFileParam*>& entries, ConversionView& view, ErrorReport& report)
    : entries(entries)
    , view(view)
    , report(report)
    , settled(entries.size(), NotSettled)
    , pending(entries.size())
    , reasons(entries.size())
    , seconds_(entries.size(), 0.0)
{
}

void RowOrderReport::Considered(int32_t index)
{
    consideredCount = std::max(consideredCount, index + 1);
}

void RowOrderReport::AddLine(int32_t index, const QString& line)
{
    reasons[size_t(index)] << line;
    if (index < toldCount)
        report.AddError(line);
    else
        pending[size_t(index)] << line;
}

void RowOrderReport::Settle(int32_t index)
{
    if (index < 0 || size_t(index) >= settled.size() || IsSettled(index))
        return;
    settled[size_t(index)] = index < consideredCount ? Told : Silent;
    const auto count = int32_t(entries.size());
    while (toldCount < count && settled[size_t(toldCount)] != NotSettled) {
        for (const QString& line : pending[size_t(toldCount)])
            report.AddError(line);
        pending[size_t(toldCount)].clear();
        if (settled[size_t(toldCount)] == Told)
            view.EntrySettled(*entries[size_t(toldCount)], toldCount + 1, count);
        secondsWritten += seconds_[size_t(toldCount)];
        ++toldCount;
    }
}
