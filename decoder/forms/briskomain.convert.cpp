// The main window's Convert command: collecting the run, the output folder, the wave file names,
// the conversion window, and what follows the run.
#include "forms/briskomain.h"
#include "conversion/CompletionSound.h"
#include "conversion/ConversionPlan.h"
#include "conversion/ConversionRun.h"
#include "conversion/EndOfRun.h"
#include "desktop/CommandRunner.h"
#include "desktop/Forms.h"
#include "filelist/FileParam.h"
#include "forms/ConvProc.h"
#include "forms/MsgDisp.h"
#include "settings/BriskoComm.h"
#include "shell/Shell.h"
#include "ui/MessageBox.h"

#include <QAction>

namespace {

class MainFormEndOfRun : public EndOfRunActions {
public:
    explicit MainFormEndOfRun(FileList& files)
        : files(files)
    {
    }

    int RowCount() const override { return files.Count(); }
    TFileParam* RowEntry(int row) const override { return files.EntryAt(row); }
    void ShowRowState(int row, int32_t) override { files.ShowState(row); }
    void PlayDoneSound() override { PlayCompletionSound(); }
    void ShowErrorReport() override { DispForm->Execute(Config->ShowErrorMessage); }
    void OpenFolder(const QString& path) override { shell::open(path); } // a failure shows nothing

private:
    FileList& files;
};

} // namespace

void TMainForm::ConnectConversion()
{
    BindCommand(ConvMP3Action, [this] { ConvMP3ActionExecute(); });
}

void TMainForm::ConvMP3ActionExecute()
{
    if (Files.Count() == 0) {
        msgbox::show(this, QStringLiteral("Add MP3 file first, Please."), msgbox::InformationCaption);
        return;
    }
    if (Config->PromptCheckOption)
        ConfigActionExecute();
    ConvertFiles();
}

void TMainForm::ConvertFiles()
{
    std::vector<TFileParam*> runList = CollectRunList(Files.Rows());
    if (runList.empty())
        return;

    if (Config->SpecifyOutputFolder) {
        const FolderCheck folder = PrepareOutputFolder(
            Config->OutputFolder,
            [this](const QString& question) {
                return msgbox::show(this, question, msgbox::ConfirmationCaption, msgbox::Icon::Question,
                                    msgbox::Buttons::OkCancel)
                    == msgbox::mrOk;
            },
            [this](const QString& failure) { msgbox::show(this, failure, msgbox::ErrorCaption, msgbox::Icon::Error); });
        if (folder != FolderCheck::Ready)
            return;
    }
    AssignWaveFiles(runList, Config->SpecifyOutputFolder, Config->OutputFolder);

    ConvForm->ShowRowState = [this](const TFileParam& entry) { Files.ShowState(entry.Index); };
    const ConversionRun& run = ConvForm->Execute(std::move(runList), *DispForm, Config->OverwritePrompt);

    const EndOfRunSettings settings{Config->PlaySound, Config->ShowErrorMessage, Config->SpecifyOutputFolder,
                                    Config->OpenOutputFolder, Config->OutputFolder};
    MainFormEndOfRun actions(Files);
    FinishConversionRun(run, settings, *DispForm, actions);
}
