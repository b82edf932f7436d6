#pragma once
// Stand-ins for a person and the desktop: they record message boxes and shell calls and answer them.

#include "shell/Shell.h"
#include "ui/FolderBrowser.h"
#include "ui/MessageBox.h"

#include <QUrl>
#include <deque>
#include <ostream>
#include <vector>

namespace msgbox {

// A box as a failed check prints it, so that a test compares a whole box at once:
// EXPECT_EQ(recorder.shown[0], (msgbox::Request{text, caption, icon, buttons})).
inline void PrintTo(const Request& box, std::ostream* out)
{
    *out << '"' << box.text.toStdString() << "\" (caption \"" << box.caption.toStdString() << "\", icon "
         << static_cast<int>(box.icon) << ", buttons " << static_cast<int>(box.buttons) << ')';
}

} // namespace msgbox

// Answers every box with the next queued answer (OK once the queue is empty).
class MessageBoxRecorder {
public:
    MessageBoxRecorder()
    {
        msgbox::setAnswerer([this](const msgbox::Request& request) {
            shown.push_back(request);
            if (answers.empty())
                return int(msgbox::mrOk);
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~MessageBoxRecorder() { msgbox::setAnswerer({}); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::deque<int> answers;
    std::vector<msgbox::Request> shown;
};

class ShellRecorder {
public:
    explicit ShellRecorder(bool succeed = true)
    {
        shell::setHandler([this, succeed](const QUrl& url) {
            opened.push_back(url);
            return succeed;
        });
    }
    ~ShellRecorder() { shell::setHandler({}); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;

    std::vector<QUrl> opened;
};

// Picks `choice` (nothing: cancels) in every folder browser and records the titles shown.
class FolderBrowserStandIn {
public:
    explicit FolderBrowserStandIn(std::optional<QString> choice)
    {
        folderbrowser::setChooser([this, choice](const QString& title) {
            titles.push_back(title);
            return choice;
        });
    }
    ~FolderBrowserStandIn() { folderbrowser::setChooser({}); }
    FolderBrowserStandIn(const FolderBrowserStandIn&) = delete;
    FolderBrowserStandIn& operator=(const FolderBrowserStandIn&) = delete;

    std::vector<QString> titles;
};
