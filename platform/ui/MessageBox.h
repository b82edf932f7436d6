#pragma once
// Modal message boxes with the programs' fixed result codes. Tests install an answerer that replies
// in place of a person and sees what would have been shown.

#include "ui/ModalResult.h"

#include <QString>
#include <functional>

class QWidget;

namespace msgbox {

enum class Icon { None, Information, Question, Warning, Error };

// The fixed captions of the programs' notices.
inline const QString InformationCaption = QStringLiteral("Information");
inline const QString ConfirmationCaption = QStringLiteral("Confirmation");
inline const QString ErrorCaption = QStringLiteral("Error");
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

struct Request {
    QString text;
    QString caption;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;

    bool operator==(const Request&) const = default;
};

// Shows the box modally over `parent` and returns the button pressed; closing the box otherwise
// gives Cancel where there is a Cancel button, else the only or the last button.
int show(QWidget* parent, const Request& request);

inline int show(QWidget* parent, const QString& text, const QString& caption, Icon icon = Icon::None,
                Buttons buttons = Buttons::Ok)
{
    return show(parent, Request{text, caption, icon, buttons});
}

using Answerer = std::function<int(const Request&)>;
// Replaces the real boxes until reset with an empty answerer.
void setAnswerer(Answerer answerer);

} // namespace msgbox
