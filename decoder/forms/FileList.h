#pragma once
// The file list's rows on the main window's list view: each row owns its entry; finding, appending,
// removing and selecting rows, and what the totals and the panel need of them.

#include "filelist/FileParam.h"
#include "filelist/ListTotals.h"

#include <QHash>
#include <QIcon>
#include <QTreeWidgetItem>
#include <memory>
#include <vector>

class QTreeWidget;
class FileListItem;

// The rows by the key of their entry's FullPath, so that finding a path doesn't walk the list.
// Rows enter it when made and leave it when deleted; it lives as long as the list or a row needs it.
using FileListPaths = QMultiHash<QString, const FileListItem*>;

// Column order of the list view; the State column is where conversion runs write.
enum FileListColumn : int { ColName, ColTime, ColSize, ColPath, ColState };

// A row and the entry it owns; the entry goes with the row. Its FullPath stays as it was added.
// The picture and the Name, Time, Size and Path texts are made from the entry when the view asks
// for them; the State text is set (fsIdle's at first), as conversion runs set it.
class FileListItem : public QTreeWidgetItem {
public:
    FileListItem(TFileParam entry, const QIcon& picture, std::shared_ptr<FileListPaths> paths);
    ~FileListItem() override;
    FileListItem(const FileListItem&) = delete;
    FileListItem& operator=(const FileListItem&) = delete;

    QVariant data(int column, int role) const override;

    TFileParam Entry;

private:
    QIcon Picture;
    std::shared_ptr<FileListPaths> Paths;
};

class FileList {
public:
    static constexpr int MaxRows = 1000;

    explicit FileList(QTreeWidget* view = nullptr);

    int Count() const;
    // The entry of a row; null for a row without one.
    TFileParam* EntryAt(int row) const;
    bool IsSelected(int row) const;
    // Writes the state of the row's entry into its State column.
    void ShowState(int row);

    // Index of the first row whose entry's FullPath is the same path (SamePath), or -1.
    int FindFile(const QString& path) const;
    // Appends a row for the entry: Index, State fsIdle, the picture and the five texts.
    FileListItem* Append(TFileParam entry);
    void DeleteSelected();
    void Clear();
    // Selects the rows that aren't; false (and no change) when every row is selected already.
    bool SelectAll();
    void InvertSelection();

    std::vector<ListRow> Rows() const;
    // The selected row with the lowest index, or -1.
    int FirstSelectedRow() const;
    // The row shown at the top of the visible area, or -1 for an empty list.
    int TopVisibleRow() const;
    void Select(int row);
    // The first selected row, from the top, that has an entry and is readable (Status other than 3).
    TFileParam* PlaybackPick() const;

private:
    QTreeWidgetItem* ItemAt(int row) const;

    QTreeWidget* View;
    std::shared_ptr<FileListPaths> Paths = std::make_shared<FileListPaths>();
    // Made once: every row shares one of the two.
    QIcon ReadablePicture;
    QIcon UnreadablePicture;
};
