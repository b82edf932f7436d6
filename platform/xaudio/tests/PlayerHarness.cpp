#include "xaudio/tests/PlayerHarness.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

PlayerHarness::PlayerHarness()
{
    if (player_new(&player, &PlayerHarness::sink, this) != XA_SUCCESS)
        throw std::runtime_error("no player");
}

PlayerHarness::~PlayerHarness()
{
    // Runs before the members are destroyed, so a notification sent during the deletion still
    // finds the mutex and the list alive.
    player_delete(player);
}

void PlayerHarness::sink(void* self, const xa_notification* n)
{
    auto* harness = static_cast<PlayerHarness*>(self);
    std::lock_guard lock(harness->mutex_);
    // The text is copied into the Notice and the raw pointer then cleared, so no kept notice
    // refers to memory it doesn't own.
    harness->notices_.push_back({*n, n->text ? n->text : "", std::chrono::steady_clock::now()});
    harness->notices_.back().n.text = nullptr;
    harness->arrived_.notify_all();
}

void PlayerHarness::send(int code, const std::string& name, unsigned offset, unsigned range)
{
    const xa_control_message message{code, name.c_str(), offset, range};
    if (player_send_message(player, &message) != XA_SUCCESS)
        throw std::runtime_error("message refused");
}

bool PlayerHarness::waitFor(const std::function<bool(const Notice&)>& match, double seconds)
{
    std::unique_lock lock(mutex_);
    // `match` runs with the mutex held, so it must not call notices() or clear(), which lock it
    // again.
    return arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        for (const auto& notice : notices_)
            if (match(notice))
                return true;
        return false;
    });
}

bool PlayerHarness::waitFor(int code, int state, double seconds)
{
    return waitFor([=](const Notice& notice) { return notice.is(code, state); }, seconds);
}

bool PlayerHarness::waitForCount(int code, size_t count, double seconds)
{
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [&] {
        return size_t(std::count_if(notices_.begin(), notices_.end(),
                                    [code](const Notice& notice) { return notice.n.code == code; }))
            >= count;
    });
}

std::vector<Notice> PlayerHarness::notices()
{
    std::lock_guard lock(mutex_);
    return notices_;
}

std::vector<Notice> PlayerHarness::notices(int code)
{
    std::vector<Notice> found;
    for (const auto& notice : notices())
        if (notice.n.code == code)
            found.push_back(notice);
    return found;
}

void PlayerHarness::clear()
{
    std::lock_guard lock(mutex_);
    notices_.clear();
}

bool PlayerHarness::open(const std::string& input, const std::string& wav)
{
    send(XA_MSG_OUTPUT_OPEN, "wav:" + wav);
    send(XA_MSG_INPUT_OPEN, input);
    return waitFor(XA_NOTIFY_INPUT_STATE, XA_INPUT_OPENED);
}

bool PlayerHarness::waitForProgress(double fraction)
{
    // Multiplying instead of dividing keeps a range of 0 harmless: 0 > 0 is simply no match.
    return waitFor([fraction](const Notice& notice) {
        return notice.n.code == XA_NOTIFY_INPUT_POSITION && notice.n.offset > fraction * notice.n.range;
    });
}

bool PlayerHarness::convert(const std::string& input, const std::string& wav)
{
    // Without this the end told by an earlier conversion would satisfy the wait below at once.
    clear();
    if (!open(input, wav))
        return false;
    send(XA_MSG_PLAY);
    if (!waitFor(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF, 120))
        return false;
    send(XA_MSG_OUTPUT_CLOSE);
    return waitFor(XA_NOTIFY_OUTPUT_STATE, XA_OUTPUT_CLOSED);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    // A single quote can't be escaped inside single quotes, so it closes them, adds an escaped
    // quote and opens them again: it's becomes 'it'\''s'.
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
