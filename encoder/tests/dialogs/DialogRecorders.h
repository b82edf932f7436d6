#pragma once
// Stand-ins for the person in front of the dialogs: message boxes answered and recorded, the shell
// recorded, the output chooser and the file choosers answered or driven, each for a test's length.

#include "dialogs/CustomFileDlg.h"
#include "dialogs/OutputChooser.h"
#include "shell/Shell.h"
#include "ui/MessageBox.h"

#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class MessageRecorder {
public:
    MessageRecorder()
    {
        msgbox::setAnswerer([this](const msgbox::Request& request) {
            shown.push_back(request);
            return int(msgbox::mrOk);
        });
    }
    ~MessageRecorder() { msgbox::setAnswerer({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<QString> texts() const
    {
        std::vector<QString> all;
        for (const auto& request : shown)
            all.push_back(request.text);
        return all;
    }
    std::vector<msgbox::Request> shown;
};

class ShellRecorder {
public:
    ShellRecorder()
    {
        shell::setHandler([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    ~ShellRecorder() { shell::setHandler({}); }
    ShellRecorder(const ShellRecorder&) = delete;
    ShellRecorder& operator=(const ShellRecorder&) = delete;
    std::vector<QUrl> opened;
};

class OutputChooserAnswer {
public:
    explicit OutputChooserAnswer(std::optional<QString> answer)
    {
        outputchooser::SetChooser([this, answer](const outputchooser::Request& request) {
            asked.push_back(request);
            return answer;
        });
    }
    ~OutputChooserAnswer() { outputchooser::SetChooser({}); }
    OutputChooserAnswer(const OutputChooserAnswer&) = delete;
    OutputChooserAnswer& operator=(const OutputChooserAnswer&) = delete;
    std::vector<outputchooser::Request> asked;
};

// Acts on every file chooser shown while it lives; counts them.
class ChooserDriver {
public:
    explicit ChooserDriver(std::function<void(CCustomFileDlg&)> act)
    {
        CCustomFileDlg::SetDriver([this, act = std::move(act)](CCustomFileDlg& dialog) {
            ++shown;
            act(dialog);
        });
    }
    ~ChooserDriver() { CCustomFileDlg::SetDriver({}); }
    ChooserDriver(const ChooserDriver&) = delete;
    ChooserDriver& operator=(const ChooserDriver&) = delete;
    int shown = 0;
};
