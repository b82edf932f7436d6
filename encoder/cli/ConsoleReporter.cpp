/*
 * Prints messages and a percentage to stderr, both sharing percent_, where -1 means that no
 * percentage line is open. SetRange has to come before SetPosition, which ignores an empty range.
 */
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
    std::fprintf(stderr, "%s: %s\n", qPrintable(programName_), qPrintable(text));
    std::fflush(stderr);
}

void ConsoleReporter::ShowMessage(int, const QString& text)
{
    messageShown_ = true;
    Say(text);
}

void ConsoleReporter::SetRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
}

void ConsoleReporter::SetPosition(int position)
{
    if (maximum_ <= minimum_)
        return;
    // Widened before the multiplication so that large ranges don't overflow; position 150 in 0 to
    // 300 gives 50.
    const long long done = static_cast<long long>(position - minimum_) * 100 / (maximum_ - minimum_);
    const int percent = static_cast<int>(std::min(done, 100LL));
    if (percent <= percent_) // the bar's return to 0 at the end is not news
        return;
    percent_ = percent;
    std::fprintf(stderr, "\r%3d%%", percent);
    std::fflush(stderr);
}

void ConsoleReporter::EndProgress(bool complete)
{
    if (complete && percent_ < 100)
        std::fprintf(stderr, "\r100%%");
    if (complete || percent_ >= 0)
        std::fputc('\n', stderr);
    percent_ = -1;
}

void ConsoleReporter::Notify(unsigned)
{
    ended_ = true;
    loop_.quit();
}

void ConsoleReporter::WaitForEnd()
{
    // A notification that came before this call had no running loop to quit, so waiting now would
    // never end.
    if (!ended_)
        loop_.exec();
}
