#pragma once
// What a piece of work on the engine's worker tells as it goes, on the worker's thread: how many
// blocks it will take, the blocks done so far, and at most once, at the end, the message of what went
// wrong.

class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    virtual void SetRange(int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    virtual void Failed(int messageId) = 0;
};
