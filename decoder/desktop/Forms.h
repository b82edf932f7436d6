#pragma once
// The program's seven windows, one reference each. StartBrisko (app/Startup.h) creates them in this
// order; they live until the program ends. The main window owns the dialogs.

class TMainForm;
class TConvForm;
class TDispForm;
class TPlayerForm;
class TConfigForm;
class TConfirmOvwrtForm;
class TAboutForm;

extern TMainForm* MainForm;
extern TConvForm* ConvForm;
extern TDispForm* DispForm;
extern TPlayerForm* PlayerForm;
extern TConfigForm* ConfigForm;
extern TConfirmOvwrtForm* ConfirmOvwrtForm;
extern TAboutForm* AboutForm;
