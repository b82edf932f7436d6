/*
 * Turns a play time and a byte count into short display texts.
 */
#include "filelist/FileListTexts.h"

#include <QLocale>

QString FormatPlayTime(uint32_t seconds)
{
    const uint32_t hours = seconds / 3600;
    // 3725 seconds leave 125 after the hour, so 2 minutes and 5 seconds: "01:02:05".
    const uint32_t minutes = seconds % 3600 / 60;
    const uint32_t rest = seconds % 60;
    if (hours == 0)
        return QString::asprintf("%02u:%02u", minutes, rest);
    return QString::asprintf("%02u:%02u:%02u", hours, minutes, rest);
}

QString FormatFileSize(int64_t bytes)
{
    QLocale locale = QLocale::system();
    // Otherwise sizes from 1000 MB on could carry a thousands separator.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(bytes) / 1024 / 1024, 'f', 2) + QStringLiteral("MB");
}
