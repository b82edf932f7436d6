#include "forms/FileAdder.h"
#include "filelist/FileEntryReader.h"

#include "forms/FileList.h"
#include "loops/EventPump.h"
#include "ui/MessageBox.h"

#include <QScopeGuard>
#include <exception>

namespace {

constexpr qsizetype ReadErrorsShown = 20;

} // namespace

FileAdder::FileAdder(FileList& list, EntryReader readEntry, QWidget* messageParent, std::function<void()> showRows)
    : list_(list)
    , readEntry_(std::move(readEntry))
    , messageParent_(messageParent)
    , showRows_(std::move(showRows))
{
}

QString FileAdder::LimitMessage()
{
    return QStringLiteral("You should never added more than 1000 files to MP3 list.");
}

bool FileAdder::AddFiles(const QStringList& paths)
{
    pending_ += paths;
    if (adding_)
        return false;
    bool rowsShown = false;
    {
        adding_ = true;
        const auto done = qScopeGuard([this] { adding_ = false; });
        while (!pending_.isEmpty()) {
            if (list_.Count() >= FileList::MaxRows) {
                showRows_();
                rowsShown = true;
                msgbox::show(messageParent_, LimitMessage(), msgbox::InformationCaption, msgbox::Icon::Error);
                pending_.clear(); // with what arrived while the box was up
                break;
            }
            AddOne(pending_.takeFirst());
            ProcessEventsNowAndThen();
        }
    }
    if (!rowsShown)
        showRows_();
    ReportReadErrors();
    return true;
}

void FileAdder::AddOne(const QString& path)
{
    // A path in the list already is passed over before it is read: the read would be thrown away.
    if (list_.FindFile(path) >= 0)
        return;
    try {
        list_.Append(readEntry_(path));
    } catch (const std::exception&) {
        readErrors_.append(ReadErrorLine(path));
    }
}

void FileAdder::ReportReadErrors()
{
    if (readErrors_.isEmpty())
        return;
    QStringList lines = readErrors_.mid(0, ReadErrorsShown);
    // With 23 failures the box shows 20 lines and then "... and 3 more."
    if (readErrors_.size() > ReadErrorsShown)
        lines << QStringLiteral("... and %1 more.").arg(readErrors_.size() - ReadErrorsShown);
    // Emptied before the box opens, so an add that runs meanwhile doesn't report these lines
    // again.
    readErrors_.clear();
    msgbox::show(messageParent_, lines.join(u'\n'), msgbox::ErrorCaption, msgbox::Icon::Error);
}
