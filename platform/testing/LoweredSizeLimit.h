#pragma once
// Lowers, while it lives, how large the RIFF writers let a plain file grow (riff/SizeLimit.h): in
// this process and in the programs it starts, so that small files take the paths of files past
// 4 GiB.

#include "riff/SizeLimit.h"

#include <QByteArray>
#include <QtGlobal>

class LoweredSizeLimit {
public:
    explicit LoweredSizeLimit(quint64 bytes) { qputenv(riff::SizeLimitVariable, QByteArray::number(bytes)); }
    ~LoweredSizeLimit() { qunsetenv(riff::SizeLimitVariable); }
    LoweredSizeLimit(const LoweredSizeLimit&) = delete;
    LoweredSizeLimit& operator=(const LoweredSizeLimit&) = delete;
};
