#include "cli/ConsoleReporter.h"

#include <cstdio>

ConsoleReporter::ConsoleReporter(QString programName)
    : programName_(std::move(programName))
{
}

void ConsoleReporter::Say(const QString& text)
{
    if (percent_ >= 0)
        std::fputc('\n', stderr);
    percent_ = -1;
    suffix_.clear();
    std::fprintf(stderr, "%s: %s\n", qPrintable(programName_), qPrintable(text));
    std::fflush(stderr);
}

void ConsoleReporter::ShowMessage(int, const QString& text)
{
    messageShown_ = true;
    Say(text);
}

void ConsoleReporter::ShowPercent(int percent, const QString& suffix)
{
    // The bar's return to 0 at the end is not news; another file ended is.
    if (percent <= percent_ && suffix == suffix_)
        return;
    percent_ = percent;
    suffix_ = suffix;
    std::fprintf(stderr, "\r%3d%%%s", percent, qPrintable(suffix));
    std::fflush(stderr);
}

void ConsoleReporter::EndProgress(bool complete, const QString& suffix)
{
    if (complete && percent_ < 100)
        std::fprintf(stderr, "\r100%%%s", qPrintable(suffix));
    if (complete || percent_ >= 0)
        std::fputc('\n', stderr);
    percent_ = -1;
    suffix_.clear();
}
