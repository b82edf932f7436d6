#pragma once
// Adding files to the list (AddFiles): each path is read into an entry and gets a row, up to the
// list's limit; paths already in the list are passed over. Once the rows are in, and before any box
// (the limit's, or the one that lists the files whose handling failed and were skipped), the window
// shows them: its drag hint and status bar are brought up to date once.

#include "filelist/FileParam.h"

#include <QStringList>
#include <functional>

class FileList;
class QWidget;

class FileAdder {
public:
    using EntryReader = std::function<TFileParam(const QString& path)>;

    // `showRows` brings what the window shows of the list up to date.
    FileAdder(FileList& list, EntryReader readEntry, QWidget* messageParent, std::function<void()> showRows);

    // Adds the paths in order. Events are processed now and then, so the window repaints and takes
    // commands; paths given while an add is under way (a drop, say) join it, and the call returns
    // false at once. True when this call did the adding.
    bool AddFiles(const QStringList& paths);

    static QString LimitMessage();

private:
    void AddOne(const QString& path);
    void ReportReadErrors();

    FileList& list_;
    EntryReader readEntry_;
    QWidget* messageParent_;
    std::function<void()> showRows_;
    bool adding_ = false;
    QStringList pending_;
    QStringList readErrors_;
};
