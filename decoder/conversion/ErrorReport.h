#pragma once
// Where a conversion run puts its failure lines: the error report window in the program, the
// terminal for the command line, a plain list in tests.

#include <QString>
#include <QStringList>

class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    virtual void AddError(const QString& text) = 0;
    virtual void ClearErrors() = 0;
    virtual int ErrorCount() const = 0;
};

// The lines kept in a list: the command line prints them at the end; tests read them.
class ErrorLines : public ErrorReport {
public:
    void AddError(const QString& text) override { lines << text; }
    void ClearErrors() override { lines.clear(); }
    int ErrorCount() const override { return int(lines.size()); }
    QStringList lines;
};
