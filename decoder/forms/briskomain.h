#pragma once
// Brisko's main window: the action list with its menus, tool bar and the list's context menu, the
// file list, the drag hint, the information panel and the status bar. Commands of their own work
// (the file list, conversion, playback, the information panel) are added to the actions by their
// owners through BindCommand (CommandRunner.h).

#include "filelist/ListTotals.h"
#include "forms/FileAdder.h"
#include "forms/FileList.h"
#include "forms/widgets/FileListTree.h"
#include "reader/Kelpie.h"

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The action list; each action's "category" property names its category.
    QAction* AddAction;
    QAction* DeleteAction;
    QAction* ClearAction;
    QAction* ExitAction;
    QAction* SelectAllAction;
    QAction* InvertSelectAction;
    QAction* ConvMP3Action;
    QAction* LaunchAction;
    QAction* PlayAction;
    QAction* ConfigAction;
    QAction* AboutAction;
    QAction* VisiteAction;
    QAction* HelpAction;
    QAction* MpegInfoAction; // checkable: its check mark is the Option menu's "Show MP3 Info" tick

    QMenu* FileMenu;
    QMenu* ActionMenu;
    QMenu* OptionMenu;
    QMenu* HelpMenu;
    QToolBar* ToolBar1;

    // The list's context menu and its items, which can be hidden on their own.
    QMenu* FilePopupMenu;
    QAction* popmConv;
    QAction* popmPlay;
    QAction* popmSelectall;
    QAction* popmInvertselection;
    QAction* popmDelete;
    QAction* popmClearall;

    QStatusBar* StatusBar;
    std::array<QLabel*, 2> StatusPanels; // 250 and 200 pixels wide
    QFrame* AudioFileInfoPanel;
    QLabel* Label1; // "MP3 Info:"
    QPlainTextEdit* MPEGInfoMemo;
    QFrame* Panel1;
    FileListTree* FileListView; // columns Name, Time, Size, Path, State
    QLabel* DragHintPanel;

    TMPEGAudio MPEGAudio; // the reader for every file added to the list
    FileList Files;       // the rows of FileListView with their entries
    ListTotals Totals;    // recomputed by CalcTotals

    void FormCreate();
    void FormShow();
    // Centres DragHintPanel over the list when it is visible.
    void FormResize();
    void FormClose();
    void FilePopupMenuPopup();

    void LaunchActionExecute();
    void VisiteActionExecute();
    void HelpActionExecute();
    void ConfigActionExecute();
    void AboutActionExecute();

    // The file list.
    void AddActionExecute();
    // Names dropped on the list or given on the command line: accepted extensions only (folders and
    // other files are passed over), playlists expanded, the order kept.
    void AppMessage(const QStringList& droppedNames);
    // Files and playlists named on the command line, added as a drop would add them.
    void OpenCommandLineFiles(const QStringList& arguments);
    void AddFiles(const QStringList& paths);
    // After an add: the drag hint shown exactly when the list is empty, and the status bar.
    void ShowAddedRows();
    int FindFile(const QString& path) const;
    void CalcTotals();
    void UpdateStatusBar();
    void DeleteActionExecute();
    void ClearActionExecute();
    void SelectAllActionExecute();
    void InvertSelectActionExecute();
    // Playback: the first selected readable row, shown modally in the playback window; nothing is
    // shown when no selected row is readable.
    void PlaySelected();
    void PlayActionExecute();
    void FileListViewDblClick();
    // The status bar and the information panel for the list as it is now, whichever row changed.
    void FileListViewSelectItem(int row, bool selected);

    // The information panel.
    void ShowMpegInfo(const TFileParam& entry);
    void MpegInfoActionExecute();

    // Conversion: the Convert command, and the whole run as the main window sees it.
    void ConvMP3ActionExecute();
    void ConvertFiles();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Defers the refreshes of FileListViewSelectItem while a command changes rows one at a time
    // (Delete, Clear all files): the hold's end refreshes the status bar once, and the information
    // panel with what the last change in which a row was selected would have shown.
    class HeldRefresh {
    public:
        explicit HeldRefresh(TMainForm& form);
        ~HeldRefresh();
        HeldRefresh(const HeldRefresh&) = delete;
        HeldRefresh& operator=(const HeldRefresh&) = delete;
        // The command itself asks for the refresh.
        void Due();

    private:
        TMainForm& Form;
    };
    struct PendingRefresh {
        int Holds = 0;
        bool Due = false;
        std::optional<TFileParam> PanelEntry;
    };
    // The entry the information panel shows for the list as it is, or null (panel off, no selection).
    const TFileParam* PanelEntry() const;

    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePopupMenu();
    void CreateStatusBar();
    void CreateControls();
    void ConnectFileList();
    void ConnectPlayback();
    void ConnectConversion();

    bool FirstShown = false;
    FileAdder Adder;
    PendingRefresh Refresh;
};
