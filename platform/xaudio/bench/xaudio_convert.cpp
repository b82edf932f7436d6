// Converts one MPEG audio file to a WAVE file through the decoding library, as the conversion
// window does: xaudio_convert INPUT OUTPUT.wav. Exits non-zero on an error notification.
#include "xaudio/xaudio.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>

namespace {
// Shared by main() and the player's thread under the mutex. The flags are set and never cleared,
// so a notification that arrives before main() waits for it isn't lost.
struct Progress {
    std::mutex mutex;
    std::condition_variable changed;
    bool opened = false, ended = false, closed = false, failed = false;
    std::string error;
};

// Turns notifications into flags. Codes without a flag, such as positions, merely wake the waiter,
// which tests its condition again.
void sink(void* user, const xa_notification* n)
{
    auto& p = *static_cast<Progress*>(user);
    std::lock_guard lock(p.mutex);
    if (n->code == XA_NOTIFY_INPUT_STATE && n->state == XA_INPUT_OPENED)
        p.opened = true;
    else if (n->code == XA_NOTIFY_PLAYER_STATE && n->state == XA_PLAYER_EOF)
        p.ended = true;
    else if (n->code == XA_NOTIFY_OUTPUT_STATE && n->state == XA_OUTPUT_CLOSED)
        p.closed = true;
    else if (n->code == XA_NOTIFY_ERROR) {
        p.failed = true;
        // Copied, because the text is only lent for the duration of the call. A later error
        // replaces an earlier one.
        p.error = n->text;
    }
    p.changed.notify_all();
}

void send(xa_player* player, int code, const std::string& name = {})
{
    const xa_control_message message{code, name.c_str(), 0, 0};
    player_send_message(player, &message);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT.wav\n", argv[0]);
        return 2;
    }
    Progress progress;
    xa_player* player = nullptr;
    if (player_new(&player, sink, &progress) != XA_SUCCESS)
        return 1;
    // The output goes first: messages are executed in order, and Play would open the sound card if
    // no output were open.
    send(player, XA_MSG_OUTPUT_OPEN, std::string("wav:") + argv[2]);
    send(player, XA_MSG_INPUT_OPEN, argv[1]);
    {
        std::unique_lock lock(progress.mutex);
        progress.changed.wait(lock, [&] { return progress.opened || progress.failed; });
    }
    if (progress.opened) {
        send(player, XA_MSG_PLAY);
        std::unique_lock lock(progress.mutex);
        progress.changed.wait(lock, [&] { return progress.ended || (progress.failed && !progress.opened); });
    }
    // Sent after a failure too. The player answers with XA_OUTPUT_CLOSED even when no output is
    // open, so the wait below ends.
    send(player, XA_MSG_OUTPUT_CLOSE);
    {
        std::unique_lock lock(progress.mutex);
        progress.changed.wait(lock, [&] { return progress.closed; });
    }
    // progress must outlive the player, whose thread writes to it through sink.
    player_delete(player);
    if (progress.failed)
        std::fprintf(stderr, "%s\n", progress.error.c_str());
    return progress.failed ? 1 : 0;
}
