/*
 * Parses INI text once, in the constructor, into sections that keep their pairs in file order.
 * Lookups then scan from the front, which is what makes the first of two equal names win;
 * duplicates are stored but not found by name. The read functions go through value, and value
 * through sectionValues.
 */
#include "filelist/ProfileFile.h"

#include "filelist/PlayListText.h"

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Unquoted(const QString& value)
{
    // The length test keeps a lone quote, which is both first and last character, from passing as
    // a pair.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

ProfileFile::ProfileFile(const QString& text)
{
    Section* current = nullptr;
    for (const QString& rawLine : SplitLines(text)) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            // With "[playlist]" the bracket is at 9 and 8 characters are taken; without a bracket,
            // -1 takes the rest of the line.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            sections_.push_back(Section{name, {}});
            // Adding a section may move the others in memory, so the pointer is taken anew each
            // time.
            current = &sections_.back();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Pairs before the first section are dropped, as are lines with nothing before the "=".
        if (current == nullptr || equals <= 0 || line.startsWith(u';'))
            continue;
        // Only the first "=" splits, so "File1=a=b.mp3" keeps "a=b.mp3".
        current->values.emplace_back(line.left(equals).trimmed(), Unquoted(line.mid(equals + 1).trimmed()));
    }
}

const ProfileFile::Values& ProfileFile::sectionValues(const QString& section) const
{
    // Static because the caller gets a reference that must outlive this call.
    static const Values none;
    for (const Section& s : sections_) {
        if (SameName(s.name, section))
            return s.values; // only the first section of a name counts
    }
    return none;
}

std::optional<QString> ProfileFile::value(const QString& section, const QString& key) const
{
    for (const auto& [name, value] : sectionValues(section)) {
        if (SameName(name, key))
            return value;
    }
    return std::nullopt;
}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int ProfileFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const int number = text->toInt(&ok, 10);
    return ok ? number : defaultValue;
}
