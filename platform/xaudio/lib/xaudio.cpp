// The library's C entry points.
#include "xaudio/xaudio.h"
#include "xaudio/lib/Player.h"

#include <new>
#include <system_error>

// Gives C callers an opaque handle, while the Player inside stays a C++ object whose lifetime is
// the handle's.
struct xa_player {
    xa_player(xa_notification_sink sink, void* userData)
        : player(sink, userData)
    {
    }
    Player player;
};

namespace {
constexpr int PlayerMajor = 3;
constexpr int PlayerMinor = 8;
} // namespace

extern "C" {

XAUDIO_API int xaudio_get_version(int interface_id, int* major, int* minor)
{
    if (!major || !minor)
        return XA_ERROR_INVALID_PARAMETERS;
    // On an error neither output is written.
    if (interface_id != XA_API_PLAYER)
        return XA_ERROR_UNKNOWN_INTERFACE;
    *major = PlayerMajor;
    *minor = PlayerMinor;
    return XA_SUCCESS;
}

XAUDIO_API int player_new(xa_player** player, xa_notification_sink sink, void* user_data)
{
    if (!player || !sink)
        return XA_ERROR_INVALID_PARAMETERS;
    *player = nullptr;
    // No exception may cross the C interface, so both kinds become codes: bad_alloc from the
    // allocation, system_error when the player's thread can't be started. The caller's pointer was
    // cleared before and stays null then.
    try {
        *player = new xa_player(sink, user_data);
        return XA_SUCCESS;
    } catch (const std::bad_alloc&) {
        return XA_ERROR_OUT_OF_MEMORY;
    } catch (const std::system_error&) {
        return XA_ERROR_SYSTEM;
    }
}

XAUDIO_API int player_delete(xa_player* player)
{
    // Null is allowed and does nothing. Otherwise the Player's destructor closes input and output
    // and ends the thread, and the handle is invalid afterwards.
    delete player;
    return XA_SUCCESS;
}

XAUDIO_API int player_set_priority(xa_player* player, int priority)
{
    return player ? player->player.setPriority(priority) : XA_ERROR_INVALID_PARAMETERS;
}

XAUDIO_API int player_send_message(xa_player* player, const xa_control_message* message)
{
    if (!player || !message)
        return XA_ERROR_INVALID_PARAMETERS;
    // A queued message holds its name as a std::string, so memory can run out here; that too is
    // returned as a code.
    try {
        return player->player.send(*message);
    } catch (const std::bad_alloc&) {
        return XA_ERROR_OUT_OF_MEMORY;
    }
}

XAUDIO_API const char* xaudio_error_string(int code)
{
    // The texts are string literals: they stay valid for the life of the library and must not be
    // freed. An unknown code gets a text as well, never null.
    switch (code) {
    case XA_SUCCESS: return "success";
    case XA_ERROR_INVALID_PARAMETERS: return "invalid parameters";
    case XA_ERROR_OUT_OF_MEMORY: return "out of memory";
    case XA_ERROR_UNKNOWN_INTERFACE: return "unknown interface";
    case XA_ERROR_UNKNOWN_MESSAGE: return "unknown control message";
    case XA_ERROR_SYSTEM: return "the system refused";
    default: return "unknown error";
    }
}

} // extern "C"
