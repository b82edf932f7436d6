#include "app/EncoderApp.h"

#include "dialogs/EncoderDlg.h"
#include "engine/Layer3Encoder.h"
#include "settings/EncoderSettings.h"
#include "settings/LongFileName.h"

#include <QGuiApplication>

int CEncoderApp::Run(const QStringList& arguments)
{
    // There is no system version to check here, and the dialogs have their look from the style.
    QCoreApplication::setOrganizationName(QStringLiteral("Quenby"));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvello"));
    EncoderSettings settings = EncoderSettings::Load(ProgramName());
    ConversionDir = settings.conversionDir;
    m_engine.SetWriteWave(settings.writeWaves);

    CEncoderDlg dialog(m_engine, ConversionDir);
    dialog.SetBeep(settings.ringTheBell != 0);
    // The program's own name is the first argument; names after the second are ignored.
    if (arguments.size() > 1)
        dialog.SetCommandLineInput(LongFileName(arguments[1]));
    dialog.DoModal();

    // Read back only now, because the choices can change until DoModal returns.
    settings.conversionDir = ConversionDir;
    settings.ringTheBell = dialog.Beep() ? 1 : 0;
    settings.writeWaves = m_engine.GetWriteWave();
    settings.Save(ProgramName());
    return 0;
}
