// The codec's about box: the engine's one call that shows something on the screen, in a file of its
// own so that the command line, which never calls it, links no GUI library.

#include "engine/Layer3Encoder.h"

#include "systemsound/SystemSound.h"

void CLayer3Encoder::ShowCodecAbout(QWidget* parent)
{
    AcmDriverHandle driver;
    if (m_codecDriver && acmDriverOpen(driver, m_codecDriver) == AcmResult::Ok) {
        acmDriverMessage(driver, ACMDM_DRIVER_ABOUT, parent);
        acmDriverClose(driver);
    } else {
        systemsound::MessageBeep(0);
    }
}
