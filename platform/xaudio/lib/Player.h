#pragma once
// One player: a decoding thread that carries out queued control messages in order and tells what
// happens through the notification sink. Everything but send() and setPriority() runs on that thread.

#include "xaudio/lib/MpegInput.h"
#include "xaudio/lib/PcmOutput.h"
#include "xaudio/lib/ProgressPacer.h"
#include "xaudio/xaudio.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

class Player {
public:
    // Throws std::system_error when the thread can't be started.
    Player(xa_notification_sink sink, void* userData);
    // Closes input and output (a WAVE file gets its final sizes) and ends the thread.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    int send(const xa_control_message& message);
    int setPriority(int priority);

private:
    struct Message {
        int code;
        std::string name;
        unsigned offset;
        unsigned range;
    };

    void run();
    void execute(const Message& message);
    void play();
    void pause();
    void stop();
    void seek(unsigned offset, unsigned range);
    void openInput(const std::string& path);
    void closeInput();
    void openOutput(const std::string& name, unsigned flags);
    void closeOutput();
    void resetOutput();
    void decodeFrame();
    void endOfInput();
    bool ensureOutput();
    // The input's format, length and tags to the output, before its samples; false when it failed.
    bool prepareOutput();
    void outputFailed(const std::string& error);
    void leavePlaying(); // playing or paused -> stopped, told

    void tell(xa_notification& notification); // with the tag of the messages it follows from
    void notifyState(int code, int state);
    void notifyError(const std::string& text);
    void notifyProgress(bool force); // position and timecode, when due
    void notifyPosition(unsigned long long offset, unsigned long long range);
    void notifyTimecode(unsigned long long centiseconds);
    void notifyDecoded();

    xa_notification_sink sink_;
    void* userData_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Message> queue_;
    bool quit_ = false;
    long threadId_ = 0;
    std::thread thread_;

    // Player thread only.
    std::unique_ptr<MpegInput> input_;
    std::string inputPath_;
    std::unique_ptr<PcmOutput> output_;
    bool outputOpenFailed_ = false;
    bool outputTakesTags_ = false;
    bool outputWholeOnly_ = false; // XA_OUTPUT_WHOLE_ONLY
    unsigned long long decodedBytes_ = 0; // of the input, given to the output
    bool defaultOutput_ = false;          // output_ is the sound card that Play opened, not one asked for
    int state_ = XA_PLAYER_STOPPED;
    ProgressPacer pacer_;
    unsigned tag_ = 0; // XA_MSG_SET_TAG
};
