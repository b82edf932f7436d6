#include "forms/FileList.h"

#include "app/BriskoIcons.h"
#include "filelist/FileListTexts.h"
#include "filelist/FileNameRules.h"

#include <QItemSelection>
#include <QTreeWidget>

FileListItem::FileListItem(TFileParam entry, const QIcon& picture, std::shared_ptr<FileListPaths> paths)
    : Entry(std::move(entry))
    , picture_(picture)
    , paths_(std::move(paths))
{
    paths_->insert(PathKey(Entry.FullPath), this);
    setText(ColState, QString::fromLatin1(StateTexts.at(size_t(Entry.State))));
}

QVariant FileListItem::data(int column, int role) const
{
    if (role == Qt::DecorationRole && column == ColName)
        return picture_;
    if (role == Qt::TextAlignmentRole && (column == ColTime || column == ColSize))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::DisplayRole) {
        switch (column) {
        case ColName:
            return Entry.FileName;
        case ColTime:
            return Entry.Status == 0 ? FormatPlayTime(Entry.Info.Duration) : QStringLiteral("- -");
        case ColSize:
            return FormatFileSize(Entry.Info.FileLength);
        case ColPath:
            return FolderOf(Entry.FullPath);
        default:
            break;
        }
    }
    return QTreeWidgetItem::data(column, role);
}

FileListItem::~FileListItem()
{
    paths_->remove(PathKey(Entry.FullPath), this);
}

FileList::FileList(QTreeWidget* view)
    : view_(view)
{
    if (view_) {
        readablePicture_ = ReadableRowIcon();
        unreadablePicture_ = UnreadableRowIcon();
    }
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
    auto* item = dynamic_cast<FileListItem*>(itemAt(row));
    return item ? &item->Entry : nullptr;
}

void FileList::ShowState(int row)
{
    if (auto* item = dynamic_cast<FileListItem*>(itemAt(row)))
        item->setText(ColState, QString::fromLatin1(StateTexts.at(size_t(item->Entry.State))));
}

bool FileList::isSelected(int row) const
{
    const QTreeWidgetItem* item = itemAt(row);
    return item && item->isSelected();
}

int FileList::FindFile(const QString& path) const
{
    int first = -1;
    const QString key = PathKey(path);
    for (auto it = paths_->constFind(key); it != paths_->cend() && it.key() == key; ++it) {
        // A row taken out of the list but not deleted has no index.
        const int row = view_->indexOfTopLevelItem(const_cast<FileListItem*>(it.value()));
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

FileListItem* FileList::Append(TFileParam entry)
{
    entry.Index = count();
    entry.State = fsIdle;
    const QIcon& picture = entry.Status == 0 ? readablePicture_ : unreadablePicture_;
    auto* item = new FileListItem(std::move(entry), picture, paths_);
    view_->addTopLevelItem(item);
    return item;
}

void FileList::DeleteSelected()
{
    // Rows go one at a time, the first selected one from the top each time.
    for (qsizetype n = view_->selectedItems().size(); n > 0; --n) {
        const int row = FirstSelectedRow();
        if (row < 0)
            break;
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

std::vector<ListRow> FileList::Rows() const
{
    std::vector<ListRow> rows;
    rows.reserve(size_t(count()));
    for (int row = 0; row < count(); ++row)
        rows.push_back(ListRow{entryAt(row), isSelected(row)});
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
    return top ? view_->indexOfTopLevelItem(top) : 0;
}

void FileList::Select(int row)
{
    if (QTreeWidgetItem* item = itemAt(row))
        item->setSelected(true);
}

TFileParam* FileList::PlaybackPick() const
{
    for (int row = 0; row < count(); ++row) {
        TFileParam* entry = entryAt(row);
        if (isSelected(row) && entry && entry->Status != 3)
            return entry;
    }
    return nullptr;
}
