// The main window's file list: adding files by the open dialog, playlists, drops and the command
// line; removing and selecting rows; the totals in the status bar.
#include "forms/briskomain.h"
#include "desktop/CommandRunner.h"
#include "filelist/FileNameRules.h"
#include "filelist/PlayList.h"
#include "forms/widgets/AddFilesDialog.h"
#include "forms/widgets/FileDropFilter.h"
#include "settings/BriskoComm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QItemSelection>
#include <QLabel>
#include <QTreeWidget>
#include <set>

namespace {

// The rows a selection change touched, each once.
std::set<int> RowsOf(const QItemSelection& selection)
{
    std::set<int> rows;
    for (const QItemSelectionRange& range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    }
    return rows;
}

// A panel keeps its design width, and grows where the desktop's font needs more for the whole text.
void SetStatusText(QLabel* panel, const QString& text)
{
    panel->setText(text);
    const int needed = panel->sizeHint().width();
    if (needed > panel->width())
        panel->setFixedWidth(needed);
}

} // namespace

void TMainForm::ConnectFileList()
{
    Files = FileList(FileListView);
    new FileDropFilter(FileListView->viewport(),
                       [this](const QStringList& names) { RunCommand([&] { AppMessage(names); }); });
    // Every single change of a row's selection runs the handler.
    connect(FileListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (int row : RowsOf(deselected))
                    FileListViewSelectItem(row, false);
                for (int row : RowsOf(selected))
                    FileListViewSelectItem(row, true);
            });

    BindCommand(AddAction, [this] { AddActionExecute(); });
    BindCommand(DeleteAction, [this] { DeleteActionExecute(); });
    BindCommand(ClearAction, [this] { ClearActionExecute(); });
    BindCommand(SelectAllAction, [this] { SelectAllActionExecute(); });
    BindCommand(InvertSelectAction, [this] { InvertSelectActionExecute(); });
    BindCommand(MpegInfoAction, [this] { MpegInfoActionExecute(); });
}

void TMainForm::AddActionExecute()
{
    const std::optional<QStringList> chosen = ChooseFilesToAdd(this, Config->LastOpenFolder);
    if (!chosen || chosen->isEmpty())
        return;
    AddFiles(ExpandPlayLists(*chosen));
    Config->LastOpenFolder = FolderOf(chosen->first());
}

void TMainForm::AppMessage(const QStringList& droppedNames)
{
    QStringList kept;
    for (const QString& name : droppedNames) {
        if (IsAcceptedFile(name) && !QFileInfo(name).isDir())
            kept << name;
    }
    AddFiles(ExpandPlayLists(kept));
}

void TMainForm::OpenCommandLineFiles(const QStringList& arguments)
{
    QStringList names;
    for (const QString& argument : arguments)
        names << QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(argument).absoluteFilePath()));
    AppMessage(names);
}

void TMainForm::AddFiles(const QStringList& paths)
{
    if (!Adder.AddFiles(paths))
        return; // joined the add under way, which finishes the list
    DragHintPanel->setVisible(Files.Count() == 0);
    FormResize();
    UpdateStatusBar();
}

int TMainForm::FindFile(const QString& path) const
{
    return Files.FindFile(path);
}

void TMainForm::CalcTotals()
{
    Totals = ::CalcTotals(Files.Rows());
}

void TMainForm::UpdateStatusBar()
{
    CalcTotals();
    SetStatusText(StatusPanels[0], SelectedStatusText(Totals));
    SetStatusText(StatusPanels[1], TotalStatusText(Totals));
}

void TMainForm::DeleteActionExecute()
{
    if (Files.FirstSelectedRow() < 0)
        return;
    Files.DeleteSelected();
    UpdateStatusBar();
}

void TMainForm::ClearActionExecute()
{
    Files.Clear();
    UpdateStatusBar();
}

void TMainForm::SelectAllActionExecute()
{
    Files.SelectAll();
}

void TMainForm::InvertSelectActionExecute()
{
    Files.InvertSelection();
}
