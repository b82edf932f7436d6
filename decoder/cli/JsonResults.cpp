#include "cli/JsonResults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <limits>
#include <ostream>

namespace {

const QJsonValue Null(QJsonValue::Null);

QJsonValue TextOrNull(const QString& text)
{
    return text.isEmpty() ? Null : QJsonValue(text);
}

void Print(std::ostream& out, const QJsonObject& object)
{
    out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << '\n';
    out.flush();
}

QString StatusOf(int32_t state)
{
    switch (state) {
    case fsDone: return QStringLiteral("done");
    case fsIdle: return QStringLiteral("skipped");
    case fsError: return QStringLiteral("failed");
    default: return QStringLiteral("stopped");
    }
}

// The library writes 16-bit PCM at the source's rate, one channel for a single-channel source.
QString WaveFormatOf(const TFileParam& entry)
{
    constexpr uint8_t SingleChannel = 3;
    return QStringLiteral("WAV PCM 16-bit %1 Hz %2")
        .arg(entry.Info.SampleRate)
        .arg(entry.Info.Mode == SingleChannel ? QStringLiteral("mono") : QStringLiteral("stereo"));
}

} // namespace

JsonResults::JsonResults(std::ostream& out, const ErrorLines& report, std::vector<LeftOut> leftOut)
    : out_(out)
    , report_(report)
    , leftOut_(std::move(leftOut))
{
    std::stable_sort(leftOut_.begin(), leftOut_.end(),
                     [](const LeftOut& a, const LeftOut& b) { return a.before < b.before; });
}

void JsonResults::LeftOutBefore(int32_t index)
{
    for (; told_ < leftOut_.size() && leftOut_[told_].before <= index; ++told_)
        Print(out_, QJsonObject{{"input", leftOut_[told_].input},
                                {"output", Null},
                                {"status", QStringLiteral("failed")},
                                {"reason", leftOut_[told_].line},
                                {"seconds", Null},
                                {"format", Null}});
}

void JsonResults::Settled(const TFileParam& entry, double seconds)
{
    LeftOutBefore(entry.Index);
    const QString reason = report_.lines.mid(reported_).join(u'\n');
    reported_ = report_.lines.size();
    const bool written = entry.State != fsIdle && entry.State != fsError; // done, or cut short
    Print(out_, QJsonObject{{"input", entry.FullPath},
                            {"output", written ? QJsonValue(entry.WaveFile) : Null},
                            {"status", StatusOf(entry.State)},
                            {"reason", TextOrNull(reason)},
                            {"seconds", seconds > 0 ? QJsonValue(seconds) : Null},
                            {"format", written ? QJsonValue(WaveFormatOf(entry)) : Null}});
}

void JsonResults::Summary(const RunTally& tally, bool interrupted)
{
    LeftOutBefore(std::numeric_limits<int32_t>::max());
    Print(out_, QJsonObject{{"summary", true},
                            {"done", tally.done},
                            {"skipped", tally.skipped},
                            {"failed", tally.failed},
                            {"stopped", int(tally.abortedWaves.size())},
                            {"seconds", tally.seconds},
                            {"interrupted", interrupted}});
}
