// The main window's Play command: the list's pick goes to the playback window.
#include "forms/briskomain.h"
#include "desktop/CommandRunner.h"
#include "desktop/Forms.h"
#include "forms/MP3Player.h"

#include <QAction>
#include <QTreeWidget>

void TMainForm::ConnectPlayback()
{
    BindCommand(PlayAction, [this] { PlayActionExecute(); });
    connect(FileListView, &QTreeWidget::itemDoubleClicked, this,
            [this] { RunCommand([this] { FileListViewDblClick(); }); });
}

void TMainForm::PlayActionExecute()
{
    PlaySelected();
}

void TMainForm::FileListViewDblClick()
{
    PlaySelected();
}

void TMainForm::PlaySelected()
{
    PlayerForm->PlayList.clear();
    TFileParam* pick = Files.PlaybackPick();
    if (!pick)
        return;
    PlayerForm->PlayList.append(pick);
    PlayerForm->exec();
}
