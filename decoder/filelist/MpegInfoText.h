#pragma once
// The lines of the MP3 information panel for one file list entry.

#include <QString>
#include <QStringList>

struct TFileParam;

// "Yes" or "No".
QString YesNo(bool flag);

// "Unknow" first for an unreadable entry, then sixteen lines from its Info: size, duration, version
// and layer, bit rate with the frame length, sample rate, channel mode, the four header flags and
// the six tag texts.
QStringList MpegInfoLines(const TFileParam& entry);
