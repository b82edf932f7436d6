#pragma once
// Where a conversion run puts its failure lines: the error report window in the program, the
// terminal for the command line, a plain list in tests.

#include <QString>

class ErrorReport {
public:
    virtual ~ErrorReport() = default;
    virtual void AddError(const QString& text) = 0;
    virtual void ClearErrors() = 0;
    virtual int ErrorCount() const = 0;
};
