#include "cli/ConsoleReporter.h"

#include <cstdio>

ConsoleReporter::ConsoleReporter(QString programName, bool live, bool quiet)
    : programName_(std::move(programName))
    , live_(live && !quiet)
    , quiet_(quiet)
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

void ConsoleReporter::Tell(const QString& text)
{
    if (!quiet_)
        Say(text);
}

void ConsoleReporter::ShowMessage(int, const QString& text)
{
    messageShown_ = true;
    Say(text);
}

void ConsoleReporter::ShowPercent(int percent, const QString& suffix)
{
    // The bar's return to 0 at the end is not news; another file ended is.
    if (!live_ || (percent <= percent_ && suffix == suffix_))
        return;
    percent_ = percent;
    suffix_ = suffix;
    std::fprintf(stderr, "\r%3d%%%s\033[K", percent, qPrintable(suffix));
    std::fflush(stderr);
}

void ConsoleReporter::EndProgress(bool complete, const QString& suffix)
{
    if (!live_)
        return;
    if (complete && percent_ < 100)
        std::fprintf(stderr, "\r100%%%s\033[K", qPrintable(suffix));
    if (complete || percent_ >= 0)
        std::fputc('\n', stderr);
    std::fflush(stderr);
    percent_ = -1;
    suffix_.clear();
}
