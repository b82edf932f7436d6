#pragma once
// The options of a command-line form, parsed by the usual rules: options and file names may come
// in any order; "--" ends the options, and every word after it is a file name, dashes and all; a
// word "-" alone is a name (standard input or output, where the form takes it); any other word
// that starts with a dash must be a known option, or the parse fails naming the word as typed.
//
// A long option is "--name", with its value as the next word or after "=" ("--jobs 4",
// "--jobs=4"); a short one is "-x", flags may be run together ("-q0"), and a short option's value
// is the rest of the word or the next word ("-j4", "-j 4"). A value is taken whatever it looks
// like ("--output -").

#include <QString>
#include <QStringList>

#include <vector>

namespace console {

class OptionParser {
public:
    // An option without a value; `shortName` is 0 when there is none.
    void addFlag(const QString& longName, char shortName = 0);
    // An option followed by a value.
    void addValue(const QString& longName, char shortName = 0);

    // Parses the words after the form's own; false with error() set on bad usage.
    bool parse(const QStringList& words);
    const QString& error() const { return error_; }

    bool isSet(const QString& longName) const { return count(longName) > 0; }
    qsizetype count(const QString& longName) const;
    // The values given to the option, in order; value() is the last one.
    QStringList values(const QString& longName) const;
    QString value(const QString& longName) const;
    // The words that are no option or value, in order.
    const QStringList& names() const { return names_; }

private:
    struct Option {
        QString longName;
        char shortName;
        bool takesValue;
    };
    struct Given {
        QString longName;
        QString value;
    };
    const Option* findLong(const QString& name) const;
    const Option* findShort(QChar name) const;
    bool fail(QString error);

    std::vector<Option> options_;
    std::vector<Given> given_;
    QStringList names_;
    QString error_;
};

} // namespace console
