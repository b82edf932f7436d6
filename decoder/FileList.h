#pragma once
// The file list's rows on the main window's list view: each row owns its entry; finding, appending,
// removing and selecting rows, and what the totals and the panel need of them.

#include "BriskoComm.h"
#include "ListTotals.h"

#include <QTreeWidgetItem>
#include <vector>

class QTreeWidget;

// Column order of the list view; the State column is where conversion runs write.
enum FileListColumn : int { ColName, ColTime, ColSize, ColPath, ColState };

// A row and the entry it owns; the entry goes with the row.
class FileListItem : public QTreeWidgetItem {
public:
    explicit FileListItem(const TFileParam& entry);

    TFileParam Entry;
};

class FileList {
public:
    static constexpr int MaxRows = 1000;

    explicit FileList(QTreeWidget* view = nullptr);

    int count() const;
    // The entry of a row; null for a row without one.
    TFileParam* entryAt(int row) const;
    bool isSelected(int row) const;

    // Index of the first row whose entry's FullPath is the same path (SamePath), or -1.
    int FindFile(const QString& path) const;
    // Appends a row for the entry: Index, State fsIdle, the picture and the five texts.
    FileListItem* Append(const TFileParam& entry);
    void DeleteSelected();
    void Clear();
    // Selects the rows that aren't; false (and no change) when every row is selected already.
    bool SelectAll();
    void InvertSelection();

    std::vector<RowView> Rows() const;
    // The selected row with the lowest index, or -1.
    int FirstSelectedRow() const;
    // The row shown at the top of the visible area, or -1 for an empty list.
    int TopVisibleRow() const;
    void Select(int row);
    // The first selected row, from the top, that has an entry and is readable (Status other than 3).
    TFileParam* PlaybackPick() const;

private:
    QTreeWidgetItem* itemAt(int row) const;

    QTreeWidget* view_;
};
