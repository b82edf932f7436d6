#include "filelist/ListTotals.h"

#include "settings/BriskoComm.h"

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
    return SplitSeconds{seconds, seconds / 3600, uint32_t(seconds % 3600 / 60), uint32_t(seconds % 60)};
}

ListTotals CalcTotals(std::span<const RowView> rows)
{
    ListTotals totals;
    uint64_t total = 0;
    uint64_t selected = 0;
    for (const RowView& row : rows) {
        totals.RowCount += 1;
        totals.SelectedCount += row.IsSelected ? 1 : 0;
        if (row.Entry == nullptr || row.Entry->Status != 0)
            continue;
        total += row.Entry->Info.Duration;
        if (row.IsSelected)
            selected += row.Entry->Info.Duration;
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
