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
    : out(out)
    , in(in)
    , rule(rule)
    , live(live)
{
    clock.start();
}

bool ConsoleView::ConfirmCreateFolder(const QString& question)
{
    if (!in)
        return true; // nobody to ask: the folder is created
    out << Local(question) << " [y/N] ";
    out.flush();
    QString answer;
    return ReadAnswer(*in, answer)
        && (answer.compare(u"y", Qt::CaseInsensitive) == 0 || answer.compare(u"yes", Qt::CaseInsensitive) == 0);
}

void ConsoleView::FolderNotCreated(const QString& failure)
{
    out << Local(failure) << '\n';
}

void ConsoleView::JobsLimited(const JobLimit& limit)
{
    const QString reason = limit.bound == JobLimit::OpenFiles
                             ? QStringLiteral("the process may open %1 files (ulimit -n)").arg(limit.openFiles)
                             : limit.cores == 1 ? QStringLiteral("more would only wait for the one core")
                                                : QStringLiteral("more would only wait for the %1 cores").arg(limit.cores);
    out << Local(QStringLiteral("brisko: decoding %1 files at once, not %2: %3.")
                     .arg(limit.jobs)
                     .arg(limit.asked)
                     .arg(reason))
        << '\n';
}

void ConsoleView::RunStarting(const std::vector<TFileParam*>& entries)
{
    progress = BatchProgress();
    positions.clear();
    percents.clear();
    for (const TFileParam* entry : entries) {
        positions.insert(entry, int(positions.size()));
        progress.AddFile(entry->Info.FileLength, entry->Info.Duration);
    }
    clock.restart();
    DrawProgress(true);
}

void ConsoleView::ShowFileProgress(const TFileParam& entry, quint32 offset, quint32 range)
{
    percents.insert(&entry, ProgressPosition(offset, range, 100));
    if (const auto position = positions.find(&entry); position != positions.end() && range > 0)
        progress.SetFraction(*position, double(offset) / range);
    DrawProgress(false);
}

void ConsoleView::EntrySettled(const TFileParam& entry, int number, int count, double seconds)
{
    const int percent = entry.State == fsDone ? 100 : percents.value(&entry, 0);
    if (const auto position = positions.find(&entry); position != positions.end())
        progress.FileEnded(*position, entry.State == fsDone);
    if (onSettled)
        onSettled(entry, number - 1, seconds);
    if (quiet)
        return;
    ClearProgress();
    out << Local(QStringLiteral("File %1 of %2. %3% %4 -> %5: %6")
                     .arg(number)
                     .arg(count)
                     .arg(percent, 3)
                     .arg(entry.FullPath, entry.WaveFile, Outcome(entry.State)))
        << '\n';
    DrawProgress(true);
}

void ConsoleView::DrawProgress(bool force)
{
    if (!live || quiet || positions.isEmpty())
        return;
    // Redrawn at most ten times a second; the files' ends are drawn at once.
    const qint64 now = clock.elapsed();
    if (!force && drawnAt >= 0 && now - drawnAt < 100)
        return;
    const QString line = progress.Line(double(now) / 1000);
    if (line == drawn && drawnAt >= 0)
        return;
    out << '\r' << Local(line) << "\033[K";
    out.flush();
    drawn = line;
    drawnAt = now;
}

void ConsoleView::ClearProgress()
{
    if (drawnAt < 0)
        return;
    out << "\r\033[K";
    drawnAt = -1;
    drawn.clear();
}

void ConsoleView::EndProgress()
{
    ClearProgress();
    out.flush();
}

void ConsoleView::ConversionOver(const ConversionResult&)
{
    EndProgress();
    if (onOver)
        onOver();
}

OverwriteReply ConsoleView::AskOverwrite(const QString& waveFile)
{
    if (rule == OverwriteRule::Overwrite)
        return {msgbox::mrYes, false};
    if (rule == OverwriteRule::Keep || !in)
        return {msgbox::mrNo, false};
    ClearProgress();
    for (;;) {
        out << '"' << Local(waveFile) << "\" exists. Overwrite? [y]es, yes to [a]ll, [n]o, n[o] to all, [c]ancel: ";
        out.flush();
        QString answer;
        if (!ReadAnswer(*in, answer))
            return {msgbox::mrCancel, false};
        if (const int code = AnswerCode(answer)) {
            DrawProgress(true);
            return {code, false};
        }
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

RunTally TallyRun(const ConversionResult& result)
{
    RunTally tally;
    tally.failed = int(result.leftOut.size());
    for (const FileRecord& file : result.files) {
        switch (file.status) {
        case FileRecord::Done: ++tally.done; break;
        case FileRecord::Skipped: ++tally.skipped; break;
        case FileRecord::Failed: ++tally.failed; break;
        case FileRecord::Stopped: tally.abortedWaves << file.output; break;
        }
    }
    tally.seconds = result.secondsWritten;
    return tally;
}

QString SummaryLine(const RunTally& tally, bool interrupted)
{
    QString line =
        QStringLiteral("%1 done, %2 skipped, %3 failed.").arg(tally.done).arg(tally.skipped).arg(tally.failed);
    if (interrupted) {
        if (tally.abortedWaves.isEmpty())
            line += QStringLiteral(" Interrupted; the files written so far are kept.");
        else
            line += " Interrupted; the files written so far are kept, '" + tally.abortedWaves.join("', '")
                  + (tally.abortedWaves.size() == 1 ? "' as a partial WAV file." : "' as partial WAV files.");
    }
    return line;
}

QString WrittenLine(const RunTally& tally)
{
    const qint64 seconds = qint64(tally.seconds + 0.5);
    return QStringLiteral("Audio written: %1 hours (%2:%3:%4).")
        .arg(tally.seconds / 3600, 0, 'f', 2)
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

int ReportResult(std::ostream& err, const ConversionResult& result, const QStringList& errors, bool quiet,
                 int stopStatus)
{
    if (result.plan == PlanOutcome::FolderDeclined || result.plan == PlanOutcome::FolderFailed) {
        err << "Nothing converted.\n";
        return result.interrupted ? stopStatus : 1;
    }
    for (const LeftOut& input : result.leftOut)
        err << Local(input.line) << '\n';
    for (const QString& line : errors)
        err << Local(line) << '\n';
    const RunTally tally = TallyRun(result);
    if (!quiet) {
        if (tally.seconds > 0) // known for the files checked, not for standard output
            err << Local(WrittenLine(tally)) << '\n';
        err << Local(SummaryLine(tally, result.interrupted)) << '\n';
    }
    err.flush();
    if (result.interrupted)
        return stopStatus;
    return tally.failed > 0 ? 1 : 0;
}
