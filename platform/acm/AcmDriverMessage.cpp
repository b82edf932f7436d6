// The manager's call that shows a window, apart from the rest of it: the about box of a driver.

#include "acm/Acm.h"
#include "acm/AcmDriver.h"
#include "ui/MessageBox.h"

AcmResult acmDriverMessage(AcmDriverHandle handle, unsigned message, QWidget* parent)
{
    const std::optional<AcmDriverAbout> about = acmDriverAbout(handle);
    if (!about)
        return AcmResult::InvalidHandle;
    if (message != ACMDM_DRIVER_ABOUT)
        return AcmResult::NotPossible;
    msgbox::show(parent, about->text, about->caption, msgbox::Icon::Information);
    return AcmResult::Ok;
}
