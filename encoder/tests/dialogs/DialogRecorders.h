#pragma once
// Stand-ins for the person in front of Orvello's dialogs, beside the shared ones of
// testing/Recorders.h: the output chooser answered and the file choosers driven, each for a test's
// length.

#include "dialogs/CustomFileDlg.h"
#include "dialogs/OutputChooser.h"
#include "testing/Recorders.h"

#include <functional>
#include <optional>
#include <vector>

// The texts of the boxes shown, in order.
inline std::vector<QString> textsOf(const MessageBoxRecorder& recorder)
{
    std::vector<QString> texts;
    for (const auto& request : recorder.shown)
        texts.push_back(request.text);
    return texts;
}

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
