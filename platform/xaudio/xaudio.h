#ifndef XAUDIO_H
#define XAUDIO_H
/* The decoding library: players that decode MPEG audio files on threads of their own.
 *
 * A player is an opaque handle. Control messages are queued and carried out in order on the
 * player's thread; what they cause is told back through the notification sink given to player_new,
 * which is called on the player's thread. A sink may send control messages, but must not delete the
 * player. Every entry point returns an XA_ code (XA_SUCCESS or a negative error) unless noted. */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define XAUDIO_API __declspec(dllexport)
#else
#define XAUDIO_API __attribute__((visibility("default")))
#endif

/* Interface ids for xaudio_get_version. */
#define XA_API_PLAYER 1

/* Result codes. */
enum xa_result {
    XA_SUCCESS = 0,
    XA_ERROR_INVALID_PARAMETERS = -1,
    XA_ERROR_OUT_OF_MEMORY = -2,
    XA_ERROR_UNKNOWN_INTERFACE = -3,
    XA_ERROR_UNKNOWN_MESSAGE = -4,
    XA_ERROR_SYSTEM = -5 /* the operating system refused (a thread, a priority) */
};

/* Control message codes. */
enum xa_message_code {
    XA_MSG_PLAY = 4,
    XA_MSG_PAUSE = 5,
    XA_MSG_STOP = 6,
    XA_MSG_INPUT_SEEK = 7, /* offset, range: go to offset/range of the input */
    XA_MSG_INPUT_OPEN = 8, /* name: the file's path (UTF-8) */
    XA_MSG_INPUT_CLOSE = 9,
    XA_MSG_OUTPUT_OPEN = 17, /* name: "wav:" + path (UTF-8) writes a WAVE file; anything else: sound card.
                                offset: XA_OUTPUT_ flags. The WAVE file goes in place when the output is
                                closed; one whose input may give more than 32-bit sizes can tell is an
                                RF64 file */
    XA_MSG_OUTPUT_CLOSE = 18,
    XA_MSG_OUTPUT_RESET = 22, /* drop what the output holds and has not played yet; the default output,
                                 when not playing, is released until the next play */
    XA_MSG_SET_TAG = 23       /* offset: the tag that every notification caused by later messages carries */
};

/* Flags of XA_MSG_OUTPUT_OPEN. */
#define XA_OUTPUT_NO_TAGS 1 /* a WAVE file without the tags of its input (by default it carries them) */
#define XA_OUTPUT_WHOLE_ONLY 2 /* a WAVE file whose input breaks off (can't be decoded to its end) is given up,
                                  its path keeping what it had; by default what was decoded is put in place */

typedef struct xa_control_message {
    int code;
    const char* name; /* copied on sending; may be NULL where unused */
    unsigned int offset;
    unsigned int range;
} xa_control_message;

/* Notification codes. */
enum xa_notification_code {
    XA_NOTIFY_PLAYER_STATE = 1,      /* state: XA_PLAYER_... */
    XA_NOTIFY_INPUT_STATE = 2,       /* state: XA_INPUT_OPENED */
    XA_NOTIFY_INPUT_POSITION = 3,    /* offset, range (bytes of the input file) */
    XA_NOTIFY_OUTPUT_STATE = 4,      /* state: XA_OUTPUT_CLOSED. For a WAVE file, samples, block, frequency: the
                                        sample frames it holds, the bytes of one and its rate, as it was read
                                        back before it went in place; text: why it could not be finished and
                                        was not put in place (NULL when it was, or when nothing was to be done
                                        or the failure was told when it happened) */
    XA_NOTIFY_INPUT_TIMECODE = 5,    /* hours, minutes, seconds, fractions (hundredths) */
    XA_NOTIFY_STREAM_DURATION = 6,   /* duration (whole seconds) */
    XA_NOTIFY_STREAM_PARAMETERS = 7, /* frequency (Hz), bitrate (kbit/s), channels */
    XA_NOTIFY_ERROR = 8,             /* text: why an input or output can't be opened or used */
    XA_NOTIFY_INPUT_DECODED = 9      /* samples, block: sample frames the input gave the output since it was
                                        opened, and the bytes of one; told when it has ended, before
                                        XA_PLAYER_EOF */
};

enum xa_player_state { XA_PLAYER_STOPPED = 0, XA_PLAYER_PLAYING = 1, XA_PLAYER_PAUSED = 2, XA_PLAYER_EOF = 3 };
enum xa_input_state { XA_INPUT_OPENED = 0 };
enum xa_output_state { XA_OUTPUT_CLOSED = 1 };

typedef struct xa_notification {
    int code;
    int state;
    unsigned int offset;
    unsigned int range;
    unsigned char hours, minutes, seconds, fractions;
    unsigned int duration;
    unsigned int frequency;
    short bitrate;
    unsigned char channels;
    const char* text; /* valid during the call only */
    unsigned long long samples;
    unsigned int block;
    unsigned int tag; /* of the messages it follows from (XA_MSG_SET_TAG); 0 before the first */
} xa_notification;

typedef void (*xa_notification_sink)(void* user_data, const xa_notification* notification);

typedef struct xa_player xa_player;

/* The version of an interface (XA_API_PLAYER: 3.8). */
XAUDIO_API int xaudio_get_version(int interface_id, int* major, int* minor);

/* Creates a player with its thread; *player is set on success. */
XAUDIO_API int player_new(xa_player** player, xa_notification_sink sink, void* user_data);

/* Stops the player's thread (closing its input and output) and frees it. NULL is accepted. */
XAUDIO_API int player_delete(xa_player* player);

/* Priority of the decoding thread: 0 idle, 1 lowest, 2 below normal, 3 normal, 4 above normal,
 * 5 highest, 6 time critical. Raising it above normal may need privileges (XA_ERROR_SYSTEM). */
XAUDIO_API int player_set_priority(xa_player* player, int priority);

/* Queues a control message. */
XAUDIO_API int player_send_message(xa_player* player, const xa_control_message* message);

/* A fixed text for a result code. */
XAUDIO_API const char* xaudio_error_string(int code);

#ifdef __cplusplus
}
#endif

#endif
