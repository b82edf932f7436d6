#pragma once
// When a player tells its progress: a position each time the input has moved by 1 % of its range,
// or by anything after 250 ms, but never within 20 ms of the last one (at most 50 a second); a
// timecode at most every 250 ms. After reset() the next of each is due at once.

#include <chrono>

class ProgressPacer {
public:
    using Clock = std::chrono::steady_clock;

    bool positionDue(unsigned long long offset, unsigned long long range, Clock::time_point now)
    {
        if (havePosition_ && offset == lastOffset_)
            return false;
        const auto since = now - lastPositionAt_;
        const unsigned long long moved = offset > lastOffset_ ? offset - lastOffset_ : lastOffset_ - offset;
        const bool due = !havePosition_ || (since >= MinPositionGap && (moved * 100 >= range || since >= IdleGap));
        if (due) {
            havePosition_ = true;
            lastOffset_ = offset;
            lastPositionAt_ = now;
        }
        return due;
    }

    bool timecodeDue(unsigned long long centiseconds, Clock::time_point now)
    {
        const bool due = !haveTimecode_ || (centiseconds != lastCentiseconds_ && now - lastTimecodeAt_ >= IdleGap);
        if (due) {
            haveTimecode_ = true;
            lastCentiseconds_ = centiseconds;
            lastTimecodeAt_ = now;
        }
        return due;
    }

    void reset() { havePosition_ = haveTimecode_ = false; }

private:
    static constexpr auto MinPositionGap = std::chrono::milliseconds(20);
    static constexpr auto IdleGap = std::chrono::milliseconds(250);

    bool havePosition_ = false;
    bool haveTimecode_ = false;
    unsigned long long lastOffset_ = 0;
    unsigned long long lastCentiseconds_ = 0;
    Clock::time_point lastPositionAt_;
    Clock::time_point lastTimecodeAt_;
};
