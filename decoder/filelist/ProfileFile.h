#pragma once
// A read-only profile (INI) text in the manner of the system's profile functions: section and key
// names ignore letter case, the first section and the first key of a name win, names and values are
// trimmed, a value in matching quotes loses them, and lines that are neither a section nor a
// "key=value" pair are ignored.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class ProfileFile {
public:
    explicit ProfileFile(const QString& text);

    using Values = std::vector<std::pair<QString, QString>>;

    [[nodiscard]] std::optional<QString> value(const QString& section, const QString& key) const;
    // The keys and values of the first section of that name, in file order; empty when there is none.
    const Values& sectionValues(const QString& section) const;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value that is not a whole decimal number gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;

private:
    struct Section {
        QString name;
        Values values;
    };
    std::vector<Section> sections_;
};
