#include "cli/JsonResults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QJsonValue Null(QJsonValue::Null);

QJsonValue TextOrNull(const QString& text)
{
    return text.isEmpty() ? Null : QJsonValue(text);
}

void Print(std::FILE* out, const QJsonObject& object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), out);
    std::fflush(out);
}

} // namespace

JsonResults::JsonResults(std::FILE* out)
    : out_(out)
{
}

void JsonResults::Ended(const InputResult& result)
{
    if (result.status == u"done")
        ++done_;
    else if (result.status == u"failed")
        ++failed_;
    else
        ++stopped_;
    seconds_ += result.seconds.value_or(0);
    Print(out_, QJsonObject{{"input", result.input},
                            {"output", TextOrNull(result.output)},
                            {"status", result.status},
                            {"reason", TextOrNull(result.reasons.join(u'\n'))},
                            {"seconds", result.seconds ? QJsonValue(*result.seconds) : Null},
                            {"format", TextOrNull(result.format)}});
}

void JsonResults::Summary(bool interrupted)
{
    Print(out_, QJsonObject{{"summary", true},
                            {"done", done_},
                            {"skipped", 0},
                            {"failed", failed_},
                            {"stopped", stopped_},
                            {"seconds", seconds_},
                            {"interrupted", interrupted}});
}
