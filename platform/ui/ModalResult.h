#pragma once
// The fixed result codes of the programs' modal windows and message boxes. Plain logic that asks
// questions through a callback uses these without depending on any widget.

namespace msgbox {

enum Result : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

} // namespace msgbox
