#include "app/Startup.h"

#include "desktop/BriskoApplication.h"
#include "desktop/BriskoIcons.h"
#include "desktop/Forms.h"
#include "forms/About.h"
#include "forms/ConvProc.h"
#include "forms/MP3Player.h"
#include "forms/MsgDisp.h"
#include "forms/OverwriteConfirm.h"
#include "forms/briskomain.h"
#include "forms/config.h"
#include "loops/EventPump.h"
#include "reader/Kelpie.h"

#include <QApplication>

TBriskoForms::TBriskoForms()
    : Main(std::make_unique<TMainForm>())
{
    // The dialogs below take this pointer as their parent, so it has to be set before they are
    // made.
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
    // The main window goes first and takes its child dialogs with it, so they must not be deleted
    // separately. Clearing the pointers afterwards keeps them from dangling.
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
    // Comes before the windows are made, so that code in their constructors already finds the
    // application name.
    Application::SetTitle(QStringLiteral("Brisko"));
    Application::SetHelpFile(QStringLiteral("BRISKO.html"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brisko"));
    QApplication::setWindowIcon(BriskoIcon(QStringLiteral("brisko")));
    // The window keeps answering while the reader scans a long file; a turn of the event loop every
    // few hundred bytes would cost more than the scan itself.
    SetDispatchPendingMessagesHook(ProcessEventsNowAndThen);
    return std::make_unique<TBriskoForms>();
}
