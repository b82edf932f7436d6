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

void TMainForm::FileListViewSelectItem(int /*row*/, bool /*selected*/)
{
    UpdateStatusBar();
    if (!Config || !Config->ShowInfoPanel)
        return;
    // The first selected row shows, whichever row changed.
    const int first = Files.FirstSelectedRow();
    if (const TFileParam* entry = first >= 0 ? Files.EntryAt(first) : nullptr)
        ShowMpegInfo(*entry);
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
