#pragma once
// The Time and Size texts of a file list row.

#include <QString>
#include <cstdint>

// "nn:ss" under an hour, else "hh:nn:ss"; hours go on past 24 ("25:00:00").
QString FormatPlayTime(uint32_t seconds);

// Mebibytes with two decimals in the system's notation, then "MB": "3.52MB".
QString FormatFileSize(int64_t bytes);
