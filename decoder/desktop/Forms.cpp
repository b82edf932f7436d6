#include "desktop/Forms.h"

TMainForm* MainForm = nullptr;
TConvForm* ConvForm = nullptr;
TDispForm* DispForm = nullptr;
TPlayerForm* PlayerForm = nullptr;
TConfigForm* ConfigForm = nullptr;
TConfirmOvwrtForm* ConfirmOvwrtForm = nullptr;
TAboutForm* AboutForm = nullptr;
