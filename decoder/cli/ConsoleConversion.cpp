#include "cli/ConsoleConversion.h"

#include "ui/ModalResult.h"

#include <istream>
#include <ostream>
#include <string>

namespace {

std::string Local(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

QString Outcome(int32_t state)
{
    switch (state) {
    case fsDone: return QStringLiteral("done");
    case fsIdle: return QStringLiteral("skipped");
    case fsError: return QStringLiteral("failed");
    default: return QStringLiteral("aborted");
    }
}

} // namespace

bool ReadAnswer(std::istream& in, QString& answer)
{
    std::string line;
    if (!std::getline(in, line))
        return false;
    answer = QString::fromLocal8Bit(line).trimmed();
    return true;
}

ConsoleView::ConsoleView(std::ostream& out, std::istream* in, OverwriteRule rule, bool live)
    : out(out), in(in), rule(rule), live(live)
{
}

void ConsoleView::ShowFile(const TFileParam& entry, int fileNumber, int fileCount)
{
    LeaveFile();
    shown = &entry;
    number = fileNumber;
    count = fileCount;
    percent = 0;
    if (live)
        PrintProgress(false);
}

void ConsoleView::ShowProgress(quint32 offset, quint32 range)
{
    const int now = ProgressPosition(offset, range, 100);
    if (now == percent)
        return;
    percent = now;
    if (live)
        PrintProgress(false);
}

void ConsoleView::PrintProgress(bool final)
{
    QString line = QStringLiteral("File %1 of %2. %3% %4").arg(number).arg(count).arg(percent, 3).arg(shown->FullPath);
    if (final)
        line += " -> " + shown->WaveFile + ": " + Outcome(shown->State);
    if (live)
        out << '\r' << Local(line) << "\033[K";
    else
        out << Local(line);
    if (final)
        out << '\n';
    out.flush();
}

void ConsoleView::LeaveFile()
{
    if (!shown)
        return;
    if (shown->State == fsDone)
        percent = 100;
    PrintProgress(true);
    shown = nullptr;
}

OverwriteReply ConsoleView::AskOverwrite(const QString& waveFile)
{
    if (rule == OverwriteRule::Overwrite)
        return {msgbox::mrYes, false};
    if (rule == OverwriteRule::Keep || !in)
        return {msgbox::mrNo, false};
    if (live)
        out << '\n';
    for (;;) {
        out << '"' << Local(waveFile) << "\" exists. Overwrite? [y]es, yes to [a]ll, [n]o, n[o] to all, [c]ancel: ";
        out.flush();
        QString answer;
        if (!ReadAnswer(*in, answer))
            return {msgbox::mrCancel, false};
        if (const int code = AnswerCode(answer))
            return {code, false};
    }
}

int ConsoleView::AnswerCode(const QString& answer)
{
    const QString a = answer.toLower();
    if (a == u"y" || a == u"yes")
        return msgbox::mrYes;
    if (a == u"a" || a == u"yes to all")
        return msgbox::mrYesToAll;
    if (a == u"n" || a == u"no")
        return msgbox::mrNo;
    if (a == u"o" || a == u"no to all")
        return msgbox::mrNoToAll;
    if (a == u"c" || a == u"cancel")
        return msgbox::mrCancel;
    return 0;
}

int ConsoleView::AskAbort()
{
    return msgbox::mrNo;
}

void ConsoleView::ScheduleClose()
{
    LeaveFile();
    if (onRunOver)
        onRunOver();
}

RunTally TallyRun(const ConversionRun& run, int unreadable)
{
    RunTally tally;
    tally.failed = unreadable;
    for (const TFileParam* entry : run.GetRunList()) {
        switch (entry->State) {
        case fsDone: ++tally.done; break;
        case fsIdle: ++tally.skipped; break;
        case fsError: ++tally.failed; break;
        default: tally.abortedWave = entry->WaveFile; break;
        }
    }
    return tally;
}

QString SummaryLine(const RunTally& tally, bool interrupted)
{
    QString line = QStringLiteral("%1 done, %2 skipped, %3 failed.").arg(tally.done).arg(tally.skipped).arg(tally.failed);
    if (interrupted) {
        line += tally.abortedWave.isEmpty()
                    ? QStringLiteral(" Interrupted; the files written so far are kept.")
                    : " Interrupted; the files written so far are kept, '" + tally.abortedWave +
                          "' as a partial WAV file.";
    }
    return line;
}
