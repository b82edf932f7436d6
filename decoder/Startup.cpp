/*
 * Sets the application-wide values, then creates the main window and the six dialogs as its
 * children, and publishes them through global pointers. Those pointers are plain references:
 * TBriskoForms owns the main window, which in turn deletes the dialogs. StartBrisko needs an
 * existing QApplication, and its result must be destroyed before that object.
 */
#include "Startup.h"

#include "About.h"
#include "BriskoApplication.h"
#include "BriskoIcons.h"
#include "ConvProc.h"
#include "EventPump.h"
#include "Kelpie.h"
#include "Forms.h"
#include "MP3Player.h"
#include "MsgDisp.h"
#include "OverwriteConfirm.h"
#include "briskomain.h"
#include "config.h"

#include <QApplication>

TMainForm* MainForm = nullptr;
TConvForm* ConvForm = nullptr;
TDispForm* DispForm = nullptr;
TPlayerForm* PlayerForm = nullptr;
TConfigForm* ConfigForm = nullptr;
TConfirmOvwrtForm* ConfirmOvwrtForm = nullptr;
TAboutForm* AboutForm = nullptr;

TBriskoForms::TBriskoForms()
    : Main(std::make_unique<TMainForm>())
{
    // Set only after TMainForm's constructor has returned, so code in that constructor still finds
    // all seven pointers null.
    MainForm = Main.get();
    ConvForm = new TConvForm(MainForm);
    DispForm = new TDispForm(MainForm);
    PlayerForm = new TPlayerForm(MainForm);
    ConfigForm = new TConfigForm(MainForm);
    ConfirmOvwrtForm = new TConfirmOvwrtForm(MainForm);
    AboutForm = new TAboutForm(MainForm);
}

TBriskoForms::~TBriskoForms()
{
    // Deletes the dialogs along with their parent. The pointers are cleared afterwards, so they
    // are not yet null while the window destructors run.
    Main.reset();
    MainForm = nullptr;
    ConvForm = nullptr;
    DispForm = nullptr;
    PlayerForm = nullptr;
    ConfigForm = nullptr;
    ConfirmOvwrtForm = nullptr;
    AboutForm = nullptr;
}

std::unique_ptr<TBriskoForms> StartBrisko()
{
    Application::SetTitle(QStringLiteral("Brisko"));
    Application::SetHelpFile(QStringLiteral("BRISKO.html"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brisko"));
    QApplication::setWindowIcon(BriskoIcon(QStringLiteral("brisko")));
    // The window keeps answering while the reader scans a long file; a turn of the event loop every
    // few hundred bytes would cost more than the scan itself.
    SetDispatchPendingMessagesHook(ProcessEventsNowAndThen);
    return std::make_unique<TBriskoForms>();
}
