#pragma once
// Drives one player of the library through its C interface and keeps every notification it sends,
// with the time it came, for tests to wait for and inspect.

#include "xaudio/xaudio.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct Notice {
    xa_notification n;
    std::string text;
    std::chrono::steady_clock::time_point at;
    bool is(int code, int state) const { return n.code == code && n.state == state; }
};

class PlayerHarness {
public:
    PlayerHarness();
    ~PlayerHarness();

    void send(int code, const std::string& name = {}, unsigned offset = 0, unsigned range = 0);
    // Waits until some notice satisfies `match` (true) or `seconds` pass (false).
    bool waitFor(const std::function<bool(const Notice&)>& match, double seconds = 20);
    bool waitFor(int code, int state, double seconds = 20);
    // Until `count` notifications of `code` have come.
    bool waitForCount(int code, size_t count, double seconds = 20);
    std::vector<Notice> notices();
    std::vector<Notice> notices(int code);
    void clear();

    // OutputOpen "wav:" + wav and InputOpen; false when the input doesn't open.
    bool open(const std::string& input, const std::string& wav);
    // Waits for a position past `fraction` of the range.
    bool waitForProgress(double fraction);
    // open(), Play on input opened, wait for the end of the input, and
    // OutputClose; false when a step doesn't come.
    bool convert(const std::string& input, const std::string& wav);

    xa_player* player = nullptr;

private:
    static void sink(void* self, const xa_notification* n);

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Notice> notices_;
};

// The bytes of a file ("" when it can't be read).
std::string readFile(const std::string& path);
// Runs a command line through the shell; true when it exits with 0.
bool run(const std::string& command);
// `text` as one word of a shell command line.
std::string shellQuoted(const std::string& text);
