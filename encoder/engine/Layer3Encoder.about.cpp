// The codec's about box, shown through the window the caller hands over (the main dialog).

#include "engine/Layer3Encoder.h"

#include "systemsound/SystemSound.h"

void CLayer3Encoder::ShowCodecAbout(AcmDriverWindow& window)
{
    AcmDriverHandle driver;
    if (m_codecDriver && acmDriverOpen(driver, m_codecDriver) == AcmResult::Ok) {
        acmDriverMessage(driver, ACMDM_DRIVER_ABOUT, window);
        acmDriverClose(driver);
    } else {
        systemsound::MessageBeep(0);
    }
}
