#include "forms/widgets/FileListTree.h"

FileListTree::FileListTree(QWidget* parent)
    : QTreeWidget(parent)
{
}

void FileListTree::LayOutPendingRows()
{
    executeDelayedItemsLayout();
}
