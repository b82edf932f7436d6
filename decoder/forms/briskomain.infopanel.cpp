// The main window's MP3 information panel.
#include "forms/briskomain.h"
#include "filelist/FileParam.h"
#include "filelist/MpegInfoText.h"
#include "settings/BriskoComm.h"

#include <QAction>
#include <QFrame>
#include <QPlainTextEdit>

void TMainForm::ShowMpegInfo(const TFileParam& entry)
{
    MPEGInfoMemo->setPlainText(MpegInfoLines(entry).join(u'\n'));
}

const TFileParam* TMainForm::PanelEntry() const
{
    if (!Config || !Config->ShowInfoPanel)
        return nullptr;
    const int first = Files.FirstSelectedRow();
    return first >= 0 ? Files.EntryAt(first) : nullptr;
}

void TMainForm::FileListViewSelectItem(int /*row*/, bool /*selected*/)
{
    if (Refresh.Holds > 0) {
        // What this change would show; the row may be gone when the hold ends.
        Refresh.Due = true;
        if (const TFileParam* entry = PanelEntry())
            Refresh.PanelEntry = *entry;
        return;
    }
    UpdateStatusBar();
    // The first selected row shows, whichever row changed.
    if (const TFileParam* entry = PanelEntry())
        ShowMpegInfo(*entry);
}

TMainForm::HeldRefresh::HeldRefresh(TMainForm& form)
    : Form(form)
{
    ++Form.Refresh.Holds;
}

TMainForm::HeldRefresh::~HeldRefresh()
{
    PendingRefresh& refresh = Form.Refresh;
    if (--refresh.Holds > 0 || !refresh.Due)
        return;
    refresh.Due = false;
    Form.FileListView->LayOutPendingRows(); // before the status bar: see FileListTree.h
    Form.UpdateStatusBar();
    if (refresh.PanelEntry)
        Form.ShowMpegInfo(*refresh.PanelEntry);
    refresh.PanelEntry.reset();
}

void TMainForm::HeldRefresh::Due()
{
    Form.Refresh.Due = true;
}

void TMainForm::MpegInfoActionExecute()
{
    Config->ShowInfoPanel = !Config->ShowInfoPanel;
    const bool shown = Config->ShowInfoPanel;
    AudioFileInfoPanel->setVisible(shown);
    MpegInfoAction->setChecked(shown);
    if (shown && Files.Count() > 0) {
        const int first = Files.FirstSelectedRow();
        if (first >= 0)
            FileListViewSelectItem(first, true);
        else
            Files.Select(Files.TopVisibleRow()); // the selection change shows it
    }
    FormResize();
}
