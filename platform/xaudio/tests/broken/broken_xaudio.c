/* Stand-ins for a decoding library that can't be used, one fault each, chosen when compiled:
 * WITHOUT_PLAYER_NEW (an entry point lacks), OLD_VERSION (player interface 3.7); with neither,
 * everything is there but no player can be made (player_new always fails). */
#include "xaudio/xaudio.h"

#include <stddef.h>

XAUDIO_API int xaudio_get_version(int interface_id, int* major, int* minor)
{
    (void)interface_id;
    *major = 3;
#ifdef OLD_VERSION
    *minor = 7;
#else
    *minor = 8;
#endif
    return XA_SUCCESS;
}

#ifndef WITHOUT_PLAYER_NEW
XAUDIO_API int player_new(xa_player** player, xa_notification_sink sink, void* user_data)
{
    (void)sink;
    (void)user_data;
    *player = NULL;
    return XA_ERROR_SYSTEM;
}
#endif

XAUDIO_API int player_delete(xa_player* player)
{
    (void)player;
    return XA_SUCCESS;
}

XAUDIO_API int player_set_priority(xa_player* player, int priority)
{
    (void)player;
    (void)priority;
    return XA_SUCCESS;
}

XAUDIO_API int player_send_message(xa_player* player, const xa_control_message* message)
{
    (void)player;
    (void)message;
    return XA_SUCCESS;
}
