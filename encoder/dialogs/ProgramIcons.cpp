/*
 * Turns an icon id into an icon from the embedded SVG resources; an unknown id gives a null icon.
 */
#include "dialogs/ProgramIcons.h"

#include "dialogs/ResourceIds.h"

QIcon ProgramIcon(int id)
{
    switch (id) {
    case IconProgram: return QIcon(QStringLiteral(":/orvello/icons/orvello.svg"));
    case IconPlay: return QIcon(QStringLiteral(":/orvello/icons/play.svg"));
    case IconStop: return QIcon(QStringLiteral(":/orvello/icons/stop.svg"));
    default: return {};
    }
}
