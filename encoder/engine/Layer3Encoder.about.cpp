// The codec's about box, shown through the window the caller hands over (the main dialog).

#include "engine/Layer3Encoder.h"

#include "systemsound/SystemSound.h"

void CLayer3Encoder::ShowCodecAbout(AcmDriverWindow& window)
{
    const AcmDriverId codec = m_catalogue.CodecDriver();
    AcmDriverHandle driver;
    if (codec && acmDriverOpen(driver, codec) == AcmResult::Ok) {
        acmDriverMessage(driver, ACMDM_DRIVER_ABOUT, window);
        acmDriverClose(driver);
    } else {
        systemsound::MessageBeep(0);
    }
}
