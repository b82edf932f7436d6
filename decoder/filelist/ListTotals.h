#pragma once
// The file list's totals and the status bar texts made from them.

#include "filelist/ListRow.h"

#include <QString>
#include <cstdint>
#include <span>

// A sum of seconds split into hours (without upper limit), minutes and seconds.
struct SplitSeconds {
    uint64_t Sum = 0;
    uint64_t Hours = 0;
    uint32_t Minutes = 0;
    uint32_t Seconds = 0;
};
SplitSeconds Split(uint64_t seconds);

// Counts take every row; seconds only readable rows (Status 0).
struct ListTotals {
    int RowCount = 0;
    int SelectedCount = 0;
    SplitSeconds Total;
    SplitSeconds Selected;
};
ListTotals CalcTotals(std::span<const ListRow> rows);

// "selected %d files, %d seconds(%.2d:%.2d:%.2d)"
QString SelectedStatusText(const ListTotals& totals);
// "Total %d files, %d seconds(%.2d:%.2d:%.2d)"
QString TotalStatusText(const ListTotals& totals);
