#include "desktop/CommandRunner.h"

#include "ui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <exception>

namespace {

void ShowErrorBox(const QString& text)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    msgbox::show(parent, text, msgbox::ErrorCaption, msgbox::Icon::Error);
}

} // namespace

void RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        ShowErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("An unexpected error ended the command."));
    }
}

void BindCommand(QAction* action, std::function<void()> command)
{
    QObject::connect(action, &QAction::triggered, action, [command = std::move(command)] { RunCommand(command); });
}
