#include "forms/FileList.h"

#include "desktop/BriskoIcons.h"
#include "filelist/FileListTexts.h"
#include "filelist/FileNameRules.h"

#include <QItemSelection>
#include <QTreeWidget>

FileListItem::FileListItem(TFileParam entry, const QIcon& picture, std::shared_ptr<FileListPaths> paths)
    : Entry(std::move(entry))
    , Picture(picture)
    , Paths(std::move(paths))
{
    // Reads the path from the member, since the parameter has been moved from by now.
    Paths->insert(PathKey(Entry.FullPath), this);
    setText(ColState, QString::fromLatin1(StateTexts.at(size_t(Entry.State))));
}

QVariant FileListItem::data(int column, int role) const
{
    if (role == Qt::DecorationRole && column == ColName)
        return Picture;
    if (role == Qt::TextAlignmentRole && (column == ColTime || column == ColSize))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DisplayRole) {
        switch (column) {
        case ColName: return Entry.FileName;
        // An entry whose Status isn't 0 gets dashes in place of a play time.
        case ColTime: return Entry.Status == 0 ? FormatPlayTime(Entry.Info.Duration) : QStringLiteral("- -");
        case ColSize: return FormatFileSize(Entry.Info.FileLength);
        case ColPath: return FolderOf(Entry.FullPath);
        default: break;
        }
    }
    // The State column's text comes from here, as stored by setText, and so does every role not
    // answered above.
    return QTreeWidgetItem::data(column, role);
}

FileListItem::~FileListItem()
{
    // Removes this row's pair only, so another row with the same key stays findable. The key is
    // computed afresh: had FullPath changed since the insert, the hash would keep a pointer to a
    // deleted row.
    Paths->remove(PathKey(Entry.FullPath), this);
}

FileList::FileList(QTreeWidget* view)
    : View(view)
{
    if (View) {
        ReadablePicture = ReadableRowIcon();
        UnreadablePicture = UnreadableRowIcon();
    }
}

int FileList::Count() const
{
    return View->topLevelItemCount();
}

QTreeWidgetItem* FileList::ItemAt(int row) const
{
    return View->topLevelItem(row);
}

TFileParam* FileList::EntryAt(int row) const
{
    // The cast gives null both for a row number out of range and for an item of another class.
    auto* item = dynamic_cast<FileListItem*>(ItemAt(row));
    return item ? &item->Entry : nullptr;
}

void FileList::ShowState(int row)
{
    if (auto* item = dynamic_cast<FileListItem*>(ItemAt(row)))
        item->setText(ColState, QString::fromLatin1(StateTexts.at(size_t(item->Entry.State))));
}

bool FileList::IsSelected(int row) const
{
    const QTreeWidgetItem* item = ItemAt(row);
    return item && item->isSelected();
}

int FileList::FindFile(const QString& path) const
{
    // Rows with equal keys lie together in the hash but in no row order, so all are looked at and
    // the lowest index is kept: matches at rows 7 and 3 give 3.
    int first = -1;
    const QString key = PathKey(path);
    for (auto it = Paths->constFind(key); it != Paths->cend() && it.key() == key; ++it) {
        // A row taken out of the list but not deleted has no index.
        const int row = View->indexOfTopLevelItem(const_cast<FileListItem*>(it.value()));
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

FileListItem* FileList::Append(TFileParam entry)
{
    // Taken before the row is added, so it equals the new row's number: 4 when four rows exist.
    entry.Index = Count();
    entry.State = fsIdle;
    const QIcon& picture = entry.Status == 0 ? ReadablePicture : UnreadablePicture;
    auto* item = new FileListItem(std::move(entry), picture, Paths);
    // The view owns the item from here on; the returned pointer is good until the row is deleted.
    View->addTopLevelItem(item);
    return item;
}

void FileList::DeleteSelected()
{
    // Rows go one at a time, the first selected one from the top each time.
    for (qsizetype n = View->selectedItems().size(); n > 0; --n) {
        // Looked up anew on each pass because a removal moves the rows below up: with rows 1 and 3
        // selected, the passes delete row 1 and then row 2.
        const int row = FirstSelectedRow();
        if (row < 0)
            break;
        // Taking the item out hands its ownership back, so it has to be deleted here, which also
        // clears it from Paths.
        delete View->takeTopLevelItem(row);
    }
}

void FileList::Clear()
{
    View->clear();
}

bool FileList::SelectAll()
{
    // The rows that aren't selected, in runs: one range for each run.
    QItemSelection unselected;
    for (int row = 0; row < Count(); ++row) {
        if (IsSelected(row))
            continue;
        const int first = row;
        while (row + 1 < Count() && !IsSelected(row + 1))
            ++row;
        unselected.select(View->model()->index(first, 0), View->model()->index(row, 0));
    }
    if (unselected.isEmpty())
        return false;
    View->selectionModel()->select(unselected, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

void FileList::InvertSelection()
{
    if (Count() == 0)
        return;
    // The range ends at Count() - 1, which the check above keeps from being -1. With row 0 of
    // three selected, the toggle leaves rows 1 and 2 selected.
    const QItemSelection all(View->model()->index(0, 0), View->model()->index(Count() - 1, 0));
    View->selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

std::vector<ListRow> FileList::Rows() const
{
    std::vector<ListRow> rows;
    rows.reserve(size_t(Count()));
    for (int row = 0; row < Count(); ++row)
        rows.push_back(ListRow{EntryAt(row), IsSelected(row)});
    return rows;
}

int FileList::FirstSelectedRow() const
{
    for (int row = 0; row < Count(); ++row) {
        if (IsSelected(row))
            return row;
    }
    return -1;
}

int FileList::TopVisibleRow() const
{
    if (Count() == 0)
        return -1;
    QTreeWidgetItem* top = View->itemAt(View->viewport()->rect().topLeft());
    // Row 0 stands in when no item lies at the viewport's corner.
    return top ? View->indexOfTopLevelItem(top) : 0;
}

void FileList::Select(int row)
{
    if (QTreeWidgetItem* item = ItemAt(row))
        item->setSelected(true);
}

TFileParam* FileList::PlaybackPick() const
{
    for (int row = 0; row < Count(); ++row) {
        TFileParam* entry = EntryAt(row);
        if (IsSelected(row) && entry && entry->Status != 3)
            return entry;
    }
    return nullptr;
}
