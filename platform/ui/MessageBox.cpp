#include "ui/MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace msgbox {
namespace {

Answerer& answerer()
{
    static Answerer instance;
    return instance;
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int result;
};

// The order of the rows matters: show() makes the first the default button and the last the escape
// button. YesNo therefore gives mrNo on Escape.
std::vector<ButtonSpec> buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel: return {{QMessageBox::Ok, mrOk}, {QMessageBox::Cancel, mrCancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}, {QMessageBox::Cancel, mrCancel}};
    case Buttons::Ok: break;
    }
    return {{QMessageBox::Ok, mrOk}};
}

} // namespace

int show(QWidget* parent, const Request& request)
{
    if (answerer())
        return answerer()(request);

    QMessageBox box(qtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, parent);
    const auto entries = buttonsOf(request.buttons);
    QMessageBox::StandardButtons all;
    for (const auto& entry : entries)
        all |= entry.button;
    box.setStandardButtons(all);
    box.setDefaultButton(entries.front().button);
    box.setEscapeButton(entries.back().button);
    const int pressed = box.exec();
    for (const auto& entry : entries)
        if (entry.button == pressed)
            return entry.result;
    // Reached when exec() returns a value that is none of the row's buttons; it counts as the
    // escape button.
    return entries.back().result;
}

void setAnswerer(Answerer newAnswerer)
{
    answerer() = std::move(newAnswerer);
}

} // namespace msgbox
