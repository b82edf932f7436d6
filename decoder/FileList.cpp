/*
 * Keeps the file list in the view's own top-level items, so there is no second list to hold in
 * step. Append copies an entry into a new FileListItem; lookups and selection queries walk the
 * rows from the top. Row numbers are positions in the view and shift when a row above is removed.
 */
#include "FileList.h"

#include "BriskoIcons.h"
#include "FileListTexts.h"
#include "FileNameRules.h"

#include <QItemSelection>
#include <QTreeWidget>

// Fills the texts once from the entry, so a later change to Entry doesn't show by itself. Only
// Status 0 counts as readable here; with another Status the time is "- -" while the size is still
// filled in.
FileListItem::FileListItem(const TFileParam& entry)
    : Entry(entry)
{
    const bool readable = entry.Status == 0;
    setIcon(ColName, readable ? ReadableRowIcon() : UnreadableRowIcon());
    setText(ColName, entry.FileName);
    setText(ColTime, readable ? FormatPlayTime(entry.Info.Duration) : QStringLiteral("- -"));
    setText(ColSize, FormatFileSize(entry.Info.FileLength));
    setText(ColPath, FolderOf(entry.FullPath));
    setText(ColState, QString::fromLatin1(StateTexts.at(size_t(entry.State))));
    for (int column : {ColTime, ColSize})
        setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
}

// Stores the pointer without owning the view, which must be non-null and alive when the other
// methods are called.
FileList::FileList(QTreeWidget* view)
    : view_(view)
{
}

int FileList::count() const
{
    return view_->topLevelItemCount();
}

QTreeWidgetItem* FileList::itemAt(int row) const
{
    return view_->topLevelItem(row);
}

TFileParam* FileList::entryAt(int row) const
{
    // Null for a row out of range as well as for an item of another class, since the cast passes
    // null through.
    auto* item = dynamic_cast<FileListItem*>(itemAt(row));
    return item ? &item->Entry : nullptr;
}

bool FileList::isSelected(int row) const
{
    const QTreeWidgetItem* item = itemAt(row);
    return item && item->isSelected();
}

int FileList::FindFile(const QString& path) const
{
    for (int row = 0; row < count(); ++row) {
        const TFileParam* entry = entryAt(row);
        if (entry && SamePath(entry->FullPath, path))
            return row;
    }
    return -1;
}

FileListItem* FileList::Append(const TFileParam& entry)
{
    TFileParam rowEntry = entry;
    // The copy takes the next position, so with 3 rows present it gets Index 3; the caller's entry
    // is untouched.
    rowEntry.Index = count();
    rowEntry.State = fsIdle;
    auto* item = new FileListItem(rowEntry);
    view_->addTopLevelItem(item);
    return item;
}

void FileList::DeleteSelected()
{
    // Rows go one at a time, the first selected one from the top each time.
    for (qsizetype n = view_->selectedItems().size(); n > 0; --n) {
        // Searched anew because a removal moves later rows up: with rows 1 and 3 selected, row 1
        // goes and the other is then found at 2.
        const int row = FirstSelectedRow();
        if (row < 0)
            break;
        // takeTopLevelItem only detaches the item; the delete frees it and the entry inside it.
        delete view_->takeTopLevelItem(row);
    }
}

void FileList::Clear()
{
    view_->clear();
}

bool FileList::SelectAll()
{
    QItemSelection unselected;
    for (int row = 0; row < count(); ++row) {
        if (!isSelected(row))
            unselected.select(view_->model()->index(row, 0), view_->model()->index(row, 0));
    }
    if (unselected.isEmpty())
        return false;
    // One call for all gathered rows; the Rows flag widens each column 0 index to its whole row.
    view_->selectionModel()->select(unselected, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

void FileList::InvertSelection()
{
    if (count() == 0)
        return;
    const QItemSelection all(view_->model()->index(0, 0), view_->model()->index(count() - 1, 0));
    view_->selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

std::vector<RowView> FileList::Rows() const
{
    std::vector<RowView> rows;
    rows.reserve(size_t(count()));
    for (int row = 0; row < count(); ++row)
        rows.push_back(RowView{entryAt(row), isSelected(row)});
    return rows;
}

int FileList::FirstSelectedRow() const
{
    for (int row = 0; row < count(); ++row) {
        if (isSelected(row))
            return row;
    }
    return -1;
}

int FileList::TopVisibleRow() const
{
    if (count() == 0)
        return -1;
    QTreeWidgetItem* top = view_->itemAt(view_->viewport()->rect().topLeft());
    // The list isn't empty here, so no item at the corner counts as row 0.
    return top ? view_->indexOfTopLevelItem(top) : 0;
}

void FileList::Select(int row)
{
    if (QTreeWidgetItem* item = itemAt(row))
        item->setSelected(true);
}

// Passes over Status 3 only, so an entry with Status 1 can be picked although its row carries the
// unreadable icon.
TFileParam* FileList::PlaybackPick() const
{
    for (int row = 0; row < count(); ++row) {
        TFileParam* entry = entryAt(row);
        if (isSelected(row) && entry && entry->Status != 3)
            return entry;
    }
    return nullptr;
}
