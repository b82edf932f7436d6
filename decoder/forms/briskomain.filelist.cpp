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
#include <algorithm>
#include <optional>

namespace {

// The last row a selection change touched, if it touched any.
std::optional<int> LastRow(const QItemSelection& selection)
{
    std::optional<int> last;
    for (const QItemSelectionRange& range : selection)
        last = std::max(last.value_or(range.bottom()), range.bottom());
    return last;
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
    // The handler shows the list as it is, whichever row changed: a change of the selection runs it
    // once, however many rows it touched (Select all, Invert selection), for the last row changed.
    connect(FileListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                if (const auto row = LastRow(selected))
                    FileListViewSelectItem(*row, true);
                else if (const auto row = LastRow(deselected))
                    FileListViewSelectItem(*row, false);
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
    Adder.AddFiles(paths); // paths given during an add join it, which shows them
}

void TMainForm::ShowAddedRows()
{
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
    // Each row that goes changes the selection; the window is refreshed once, when all have gone.
    HeldRefresh refresh(*this);
    Files.DeleteSelected();
    refresh.Due(); // the status bar
}

void TMainForm::ClearActionExecute()
{
    HeldRefresh refresh(*this);
    Files.Clear();
    refresh.Due();
}

void TMainForm::SelectAllActionExecute()
{
    Files.SelectAll();
}

void TMainForm::InvertSelectActionExecute()
{
    Files.InvertSelection();
}
