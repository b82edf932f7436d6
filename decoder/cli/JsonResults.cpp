#include "cli/JsonResults.h"

#include <QJsonDocument>
#include <QJsonObject>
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

JsonResults::JsonResults(std::ostream& out, const ErrorLines& report)
    : out_(out)
    , report_(report)
{
}

void JsonResults::LeftOut(const QString& input, const QString& line)
{
    Print(out_, QJsonObject{{"input", input},
                            {"output", Null},
                            {"status", QStringLiteral("failed")},
                            {"reason", line},
                            {"seconds", Null},
                            {"format", Null}});
}

void JsonResults::Settled(const TFileParam& entry, double seconds)
{
    const QString reason = report_.lines.mid(reported_).join(u'\n');
    reported_ = report_.lines.size();
    const bool written = entry.State == fsDone || (entry.State != fsIdle && entry.State != fsError);
    Print(out_, QJsonObject{{"input", entry.FullPath},
                            {"output", written ? QJsonValue(entry.WaveFile) : Null},
                            {"status", StatusOf(entry.State)},
                            {"reason", TextOrNull(reason)},
                            {"seconds", seconds > 0 ? QJsonValue(seconds) : Null},
                            {"format", written ? QJsonValue(WaveFormatOf(entry)) : Null}});
}

void JsonResults::Summary(const RunTally& tally, bool interrupted)
{
    Print(out_, QJsonObject{{"summary", true},
                            {"done", tally.done},
                            {"skipped", tally.skipped},
                            {"failed", tally.failed},
                            {"stopped", int(tally.abortedWaves.size())},
                            {"seconds", tally.seconds},
                            {"interrupted", interrupted}});
}
