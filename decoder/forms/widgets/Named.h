#pragma once
// A control gets the designer name its window knows it by (its object name), which tests find it by.

#include <QLatin1String>

template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
