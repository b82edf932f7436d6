#include "cli/BatchProgress.h"

#include <algorithm>
#include <cmath>

namespace {

QString Clock(double seconds)
{
    const qint64 whole = qint64(std::ceil(seconds));
    const QString minutesAndSeconds = QStringLiteral("%1:%2").arg(whole / 60 % 60).arg(whole % 60, 2, 10, QChar(u'0'));
    if (whole < 3600)
        return minutesAndSeconds;
    return QStringLiteral("%1:%2").arg(whole / 3600).arg(minutesAndSeconds.rightJustified(5, u'0'));
}

} // namespace

void BatchProgress::AddFile(qint64 bytes, double seconds)
{
    files_.push_back({std::max<qint64>(bytes, 1), std::max(seconds, 0.0)});
}

void BatchProgress::SetFraction(int file, double fraction)
{
    File& f = files_.at(size_t(file));
    if (!f.ended)
        f.fraction = std::clamp(fraction, 0.0, 1.0);
}

void BatchProgress::FileEnded(int file, bool decoded)
{
    File& f = files_.at(size_t(file));
    f.ended = true;
    f.counted = decoded;
    f.fraction = decoded ? 1.0 : 0.0;
}

double BatchProgress::Fraction() const
{
    double total = 0;
    double done = 0;
    for (const File& f : files_) {
        if (!f.counted)
            continue;
        total += double(f.bytes);
        done += double(f.bytes) * f.fraction;
    }
    return total > 0 ? done / total : 1.0;
}

QString BatchProgress::Line(double elapsed) const
{
    const auto ended = std::count_if(files_.begin(), files_.end(), [](const File& f) { return f.ended; });
    double audio = 0;
    for (const File& f : files_)
        audio += f.seconds * f.fraction;
    const double fraction = Fraction();
    QString line = QStringLiteral("Files %1 of %2 done, %3%").arg(ended).arg(files_.size()).arg(int(fraction * 100));
    if (elapsed > 0 && audio > 0)
        line += QStringLiteral(", %1x real time").arg(audio / elapsed, 0, 'f', 1);
    if (elapsed > 0 && fraction > 0 && fraction < 1)
        line += QStringLiteral(", %1 left").arg(Clock(elapsed * (1 - fraction) / fraction));
    return line;
}
