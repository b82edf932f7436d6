#include "console/OptionParser.h"

#include <algorithm>

namespace console {

void OptionParser::addFlag(const QString& longName, char shortName)
{
    options_.push_back({longName, shortName, false});
}

void OptionParser::addValue(const QString& longName, char shortName)
{
    options_.push_back({longName, shortName, true});
}

const OptionParser::Option* OptionParser::findLong(const QString& name) const
{
    const auto found = std::find_if(options_.begin(), options_.end(),
                                    [&](const Option& option) { return option.longName == name; });
    return found == options_.end() ? nullptr : &*found;
}

const OptionParser::Option* OptionParser::findShort(QChar name) const
{
    const auto found = std::find_if(options_.begin(), options_.end(), [&](const Option& option) {
        return option.shortName != 0 && QChar(QLatin1Char(option.shortName)) == name;
    });
    return found == options_.end() ? nullptr : &*found;
}

bool OptionParser::fail(QString error)
{
    error_ = std::move(error);
    return false;
}

bool OptionParser::parse(const QStringList& words)
{
    given_.clear();
    names_.clear();
    error_.clear();
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == u"--") {
            names_ << words.mid(i + 1);
            return true;
        }
        if (!word.startsWith(u'-') || word == u"-") {
            names_ << word;
            continue;
        }
        if (word.startsWith(u"--")) {
            const qsizetype equals = word.indexOf(u'=');
            const QString name = word.mid(2, equals < 0 ? -1 : equals - 2);
            const Option* option = findLong(name);
            if (!option)
                return fail(QStringLiteral("Unknown option '%1'.").arg(equals < 0 ? word : word.left(equals)));
            if (!option->takesValue) {
                if (equals >= 0)
                    return fail(QStringLiteral("--%1 takes no value.").arg(name));
                given_.push_back({name, {}});
            } else if (equals >= 0) {
                given_.push_back({name, word.mid(equals + 1)});
            } else if (i + 1 < words.size()) {
                given_.push_back({name, words[++i]});
            } else {
                return fail(QStringLiteral("--%1 needs a value.").arg(name));
            }
            continue;
        }
        // One or more short options in one word.
        for (qsizetype at = 1; at < word.size(); ++at) {
            const Option* option = findShort(word[at]);
            if (!option)
                return fail(QStringLiteral("Unknown option '%1'.").arg(word));
            if (!option->takesValue) {
                given_.push_back({option->longName, {}});
                continue;
            }
            if (at + 1 < word.size())
                given_.push_back({option->longName, word.mid(at + 1)});
            else if (i + 1 < words.size())
                given_.push_back({option->longName, words[++i]});
            else
                return fail(QStringLiteral("-%1 needs a value.").arg(word[at]));
            break;
        }
    }
    return true;
}

qsizetype OptionParser::count(const QString& longName) const
{
    return std::count_if(given_.begin(), given_.end(), [&](const Given& given) { return given.longName == longName; });
}

QStringList OptionParser::values(const QString& longName) const
{
    QStringList values;
    for (const Given& given : given_)
        if (given.longName == longName)
            values << given.value;
    return values;
}

QString OptionParser::value(const QString& longName) const
{
    const QStringList all = values(longName);
    return all.isEmpty() ? QString() : all.last();
}

} // namespace console
