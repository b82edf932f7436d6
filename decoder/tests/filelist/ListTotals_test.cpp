#include "filelist/FileListTexts.h"
#include "filelist/FileParam.h"
#include "filelist/ListTotals.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(FileListTexts, PlayTimeHasHoursFromAnHourOnAndBeyondADay)
{
    // Hours appear from 3600 seconds on and are not wrapped at a day: 90000 seconds are 25 hours,
    // and 65535 = 18 * 3600 + 12 * 60 + 15.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "00:00"},        {59, "00:59"},       {754, "12:34"},      {3599, "59:59"},       {3600, "01:00:00"},
        {86399, "23:59:59"}, {90000, "25:00:00"}, {65535, "18:12:15"}, {360000, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatPlayTime(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(FileListTexts, SizeIsMebibytesWithTwoDecimals)
{
    // The separator follows the system's locale, so a fixed "." would fail on some machines.
    const QString point = QLocale::system().decimalPoint();
    EXPECT_EQ(FormatFileSize(3691000), u"3"_s + point + u"52MB"_s);
    EXPECT_EQ(FormatFileSize(0), u"0"_s + point + u"00MB"_s);
    // LL is needed: the product, 5242880000, does not fit in 32 bits.
    EXPECT_EQ(FormatFileSize(5000LL * 1024 * 1024), u"5000"_s + point + u"00MB"_s);
}

TFileParam Entry(uint32_t seconds, uint8_t status = 0)
{
    TFileParam entry;
    entry.Info.Duration = seconds;
    entry.Status = status;
    return entry;
}

TEST(ListTotals, UnreadableRowsCountInFilesButNotInSeconds)
{
    TFileParam readable = Entry(400);
    TFileParam other = Entry(354);
    TFileParam unreadable = Entry(999, 3);
    // The 999 seconds of the unreadable entry are left out, 400 + 354 = 754, and a row without an
    // entry still counts as a file.
    const std::vector<ListRow> rows = {{&readable, true}, {&unreadable, true}, {&other, true}, {nullptr, false}};
    const ListTotals totals = CalcTotals(rows);
    EXPECT_EQ(totals.RowCount, 4);
    EXPECT_EQ(totals.SelectedCount, 3);
    EXPECT_EQ(SelectedStatusText(totals), u"selected 3 files, 754 seconds(00:12:34)"_s);
    EXPECT_EQ(TotalStatusText(totals), u"Total 4 files, 754 seconds(00:12:34)"_s);
}

TEST(ListTotals, HoursHaveNoUpperLimit)
{
    std::vector<TFileParam> entries(25, Entry(3600));
    std::vector<ListRow> rows;
    // The size is read before the push, so the first two rows are selected: 2 * 3600 = 7200
    // seconds.
    for (TFileParam& entry : entries)
        rows.push_back({&entry, rows.size() < 2});
    const ListTotals totals = CalcTotals(rows);
    EXPECT_EQ(TotalStatusText(totals), u"Total 25 files, 90000 seconds(25:00:00)"_s);
    EXPECT_EQ(SelectedStatusText(totals), u"selected 2 files, 7200 seconds(02:00:00)"_s);
}

TEST(ListTotals, EmptyListIsAllZero)
{
    const ListTotals totals = CalcTotals({});
    EXPECT_EQ(SelectedStatusText(totals), u"selected 0 files, 0 seconds(00:00:00)"_s);
    EXPECT_EQ(TotalStatusText(totals), u"Total 0 files, 0 seconds(00:00:00)"_s);
}

} // namespace
