// The main window's Convert command: the rows and the output folder handed to the conversion
// window, and what follows the run.
#include "forms/briskomain.h"
#include "conversion/CompletionSound.h"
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
    ConversionRequest request;
    request.rows = Files.Rows();
    if (Config->SpecifyOutputFolder)
        request.outputFolder = Config->OutputFolder;
    // A row says Done only once the library has put its wave file in place, holding what was decoded.
    request.options.verifyOutputs = true;
    ConvForm->ShowRowState = [this](const TFileParam& entry) { Files.ShowState(entry.Index); };
    const ConversionResult result = ConvForm->Execute(std::move(request), *DispForm, Config->OverwritePrompt);

    const EndOfRunSettings settings{Config->PlaySound, Config->ShowErrorMessage, Config->SpecifyOutputFolder,
                                    Config->OpenOutputFolder, Config->OutputFolder};
    MainFormEndOfRun actions(Files);
    FinishConversionRun(result, settings, *DispForm, actions);
}
