#include "forms/widgets/MenuLook.h"

#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

namespace {

// Separators half a line of the menu's font high, their line in the middle as the style draws it.
class SeparatorRoomStyle : public QProxyStyle {
public:
    explicit SeparatorRoomStyle(QObject* owner)
    {
        setParent(owner);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item && item->menuItemType == QStyleOptionMenuItem::Separator
            && item->text.isEmpty())
            size.setHeight(std::max(size.height(), item->fontMetrics.height() / 2));
        return size;
    }
};

} // namespace

void GiveSeparatorsRoom(QMenu* menu)
{
    menu->setStyle(new SeparatorRoomStyle(menu));
}
