#include "filelist/ListTotals.h"

#include "filelist/FileParam.h"

namespace {

QString StatusText(const char* lead, int files, const SplitSeconds& time)
{
    return QString::asprintf("%s %d files, %llu seconds(%.2llu:%.2u:%.2u)", lead, files,
                             static_cast<unsigned long long>(time.Sum), static_cast<unsigned long long>(time.Hours),
                             time.Minutes, time.Seconds);
}

} // namespace

SplitSeconds Split(uint64_t seconds)
{
    // Hours don't wrap into days: 90061 gives 25 hours, 1 minute and 1 second.
    return SplitSeconds{seconds, seconds / 3600, uint32_t(seconds % 3600 / 60), uint32_t(seconds % 60)};
}

ListTotals CalcTotals(std::span<const ListRow> rows)
{
    ListTotals totals;
    uint64_t total = 0;
    uint64_t selected = 0;
    for (const ListRow& row : rows) {
        totals.RowCount += 1;
        totals.SelectedCount += row.selected ? 1 : 0;
        // The row is already counted here, so the file count can exceed the number of files behind
        // the seconds.
        if (row.entry == nullptr || row.entry->Status != 0)
            continue;
        total += row.entry->Info.Duration;
        if (row.selected)
            selected += row.entry->Info.Duration;
    }
    totals.Total = Split(total);
    totals.Selected = Split(selected);
    return totals;
}

QString SelectedStatusText(const ListTotals& totals)
{
    return StatusText("selected", totals.SelectedCount, totals.Selected);
}

QString TotalStatusText(const ListTotals& totals)
{
    return StatusText("Total", totals.RowCount, totals.Total);
}
