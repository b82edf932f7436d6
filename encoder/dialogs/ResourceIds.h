#pragma once
// The ids of the program's controls, commands and icons. Each widget carries its id in its object
// name (ControlName), so that it can be found by it.

#include <QString>

// Dialog results and the commands that end a dialog.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Controls of the main dialog.
inline constexpr int IdcProgress = 1000;
inline constexpr int IdcEncode = 1001;
inline constexpr int IdcInputFormat = 1002;
inline constexpr int IdcOutputFormat = 1003;
inline constexpr int IdcLowestRate = 1004;
inline constexpr int IdcModem = 1005;
inline constexpr int IdcIsdn = 1006;
inline constexpr int IdcFromList = 1007;
inline constexpr int IdcInputCaption = 1009;
inline constexpr int IdcOutputCaption = 1010;
inline constexpr int IdcSelectInput = 1014;
inline constexpr int IdcInputPath = 1015;
inline constexpr int IdcOutputPath = 1016;
inline constexpr int IdcFormatList = 1017;
inline constexpr int IdcSetOutput = 1019;
inline constexpr int IdcPreview = 1020;

// Controls and commands of the compression preview.
inline constexpr int PreviewProgressBar = 1000;
inline constexpr int PreviewStatusLabel = 1021;
inline constexpr int PreviewInputLabel = 1022;
inline constexpr int PreviewFormatLabel = 1023;
inline constexpr int PreviewEndCommand = 1;    // sent by the worker when it is done: ends the dialog
inline constexpr int PreviewCancelCommand = 2; // the Cancel button and Esc: asks the worker to stop

// Controls of the choosers' child areas.
inline constexpr int IdcPlay = 1008;
inline constexpr int IdcStop = 1011;
inline constexpr int IdcChooserFormat = 1013;
inline constexpr int IdcChoose = 1010;

// Menu commands.
inline constexpr int IdmWriteWaves = 32771;
inline constexpr int IdmSelectInput = 32772;
inline constexpr int IdmExit = 32773;
inline constexpr int IdmAbout = 32774;
inline constexpr int IdmCodecAbout = 32775;
inline constexpr int IdmBeep = 32776;
inline constexpr int IdmConversionDir = 32777;
inline constexpr int IdmHelpContents = 32778;
inline constexpr int IdmHelpOnHelp = 32779;

// Icons.
inline constexpr int IconProgram = 128;
inline constexpr int IconPlay = 132;
inline constexpr int IconStop = 133;

inline QString ControlName(int id)
{
    return QStringLiteral("id%1").arg(id);
}
