#pragma once
// The file list's view: a QTreeWidget that can lay out its rows at once. After a change of many rows
// the view lays itself out only when its timer fires; a status bar refreshed in between gets the
// window painted first with the rows' old layout and then again once they are laid out. Laid out
// first, the window paints once.

#include <QTreeWidget>

class FileListTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit FileListTree(QWidget* parent = nullptr);

    // The layout that the last change scheduled, now; nothing when none is due.
    void LayOutPendingRows();
};
