#pragma once
// How far the sizes in a file's headers may lag behind what was written while it is written: a
// writer killed mid-file leaves a file whose headers tell all but its last two seconds or so.

#include <chrono>

namespace riff {

class SizeRefresh {
public:
    static constexpr std::chrono::seconds Interval{2};

    // The sizes were last written longer ago than they may lag.
    bool due() const { return std::chrono::steady_clock::now() - written_ >= Interval; }
    void done() { written_ = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point written_ = std::chrono::steady_clock::now();
};

} // namespace riff
