#include "desktop/BriskoIcons.h"

QIcon BriskoIcon(const QString& name)
{
    return QIcon(QStringLiteral(":/brisko/icons/%1.svg").arg(name));
}

QIcon ReadableRowIcon()
{
    return BriskoIcon(QStringLiteral("row-readable"));
}

QIcon UnreadableRowIcon()
{
    return BriskoIcon(QStringLiteral("row-unreadable"));
}
