#include "xaudio/lib/Player.h"

#include "xaudio/lib/ThreadPriority.h"
#include <cstdio>
#include <future>
#include <limits>
#include <string>

namespace {
// Positions are told in bytes of the input; files past 4 GiB are scaled to fit 32 bits.
void fit32(unsigned long long& offset, unsigned long long& range)
{
    while (range > std::numeric_limits<unsigned>::max()) {
        offset >>= 1;
        range >>= 1;
    }
}

// "1:02:03.45", "2:03.45" or "0:03.45".
std::string playTime(unsigned long long centiseconds)
{
    const unsigned long long seconds = centiseconds / 100;
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu.%02llu", seconds / 3600, seconds / 60 % 60, seconds % 60,
                      centiseconds % 100);
    else
        std::snprintf(text, sizeof text, "%llu:%02llu.%02llu", seconds / 60, seconds % 60, centiseconds % 100);
    return text;
}

// "What: reason." with one full stop, also where the reason is a sentence of its own.
std::string because(const std::string& what, const std::string& reason)
{
    const bool ended = !reason.empty() && reason.back() == '.';
    return what + ": " + reason + (ended ? "" : ".");
}
} // namespace

Player::Player(xa_notification_sink sink, void* userData)
    : sink_(sink)
    , userData_(userData)
{
    std::promise<long> started;
    auto threadId = started.get_future();
    thread_ = std::thread([this, &started] {
        started.set_value(currentThreadId());
        run();
    });
    // Waits until the thread has told its ID, so that setPriority() has it from the start.
    threadId_ = threadId.get();
}

// Messages still queued are dropped, since run() looks at quit_ first. The join means that the
// sink isn't called after this returns.
Player::~Player()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

int Player::send(const xa_control_message& message)
{
    switch (message.code) {
    case XA_MSG_PLAY:
    case XA_MSG_PAUSE:
    case XA_MSG_STOP:
    case XA_MSG_INPUT_SEEK:
    case XA_MSG_INPUT_CLOSE:
    case XA_MSG_OUTPUT_OPEN:
    case XA_MSG_OUTPUT_CLOSE:
    case XA_MSG_OUTPUT_RESET:
    case XA_MSG_SET_TAG: break;
    case XA_MSG_INPUT_OPEN:
        if (!message.name)
            return XA_ERROR_INVALID_PARAMETERS;
        break;
    default: return XA_ERROR_UNKNOWN_MESSAGE;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({message.code, message.name ? message.name : "", message.offset, message.range});
    }
    wake_.notify_one();
    return XA_SUCCESS;
}

// Acts on the player's thread whichever thread calls it.
int Player::setPriority(int priority)
{
    if (priority < 0 || priority > 6)
        return XA_ERROR_INVALID_PARAMETERS;
    return setThreadPriority(threadId_, priority) ? XA_SUCCESS : XA_ERROR_SYSTEM;
}

void Player::run()
{
    while (true) {
        Message message;
        {
            std::unique_lock lock(mutex_);
            // state_ may be tested here without a further wake-up because only this thread changes
            // it.
            wake_.wait(lock, [this] { return quit_ || !queue_.empty() || state_ == XA_PLAYER_PLAYING; });
            if (quit_)
                break;
            if (queue_.empty()) {
                // Decoding and the sink run without the lock, so send() isn't held up by a frame
                // and may be called from the sink.
                lock.unlock();
                decodeFrame();
                continue;
            }
            message = std::move(queue_.front());
            queue_.pop_front();
        }
        execute(message);
    }
    // Leaving: the output is finished (a WAVE file gets its sizes); nobody is told any more.
    input_.reset();
    if (output_) {
        std::string ignored;
        output_->close(ignored);
    }
}

void Player::execute(const Message& message)
{
    switch (message.code) {
    case XA_MSG_PLAY: play(); break;
    case XA_MSG_PAUSE: pause(); break;
    case XA_MSG_STOP: stop(); break;
    case XA_MSG_INPUT_SEEK: seek(message.offset, message.range); break;
    case XA_MSG_INPUT_OPEN: openInput(message.name); break;
    case XA_MSG_INPUT_CLOSE: closeInput(); break;
    case XA_MSG_OUTPUT_OPEN: openOutput(message.name, message.offset); break;
    case XA_MSG_OUTPUT_CLOSE: closeOutput(); break;
    case XA_MSG_OUTPUT_RESET: resetOutput(); break;
    case XA_MSG_SET_TAG: tag_ = message.offset; break;
    }
}

void Player::play()
{
    if (!input_) {
        notifyError("Cannot play: no input is open.");
        return;
    }
    if (state_ == XA_PLAYER_PLAYING || state_ == XA_PLAYER_EOF)
        return; // at the end nothing is left to play until a seek or stop
    if (!ensureOutput() || !prepareOutput())
        return;
    output_->resume();
    state_ = XA_PLAYER_PLAYING;
    notifyState(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_PLAYING);
}

void Player::pause()
{
    if (state_ != XA_PLAYER_PLAYING)
        return;
    output_->pause();
    state_ = XA_PLAYER_PAUSED;
    notifyState(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_PAUSED);
}

// Rewinds the input but keeps it and the output open. The state is told even if the player was
// already stopped.
void Player::stop()
{
    if (output_)
        output_->discard();
    if (input_) {
        input_->seek(0);
        pacer_.reset();
        notifyProgress(true);
    }
    state_ = XA_PLAYER_STOPPED;
    notifyState(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_STOPPED);
}

// offset / range is a fraction of the stream, so 25 of 100 goes to a quarter of it; a range of 0
// has no such fraction and is ignored. Playing or paused goes on from the new place.
void Player::seek(unsigned offset, unsigned range)
{
    if (!input_ || range == 0)
        return;
    if (output_)
        output_->discard();
    if (!input_->seek(static_cast<double>(offset) / range))
        notifyError("Cannot seek in \"" + inputPath_ + "\".");
    // Changed without a notification. Play does nothing in the end state, so it would be refused
    // after the seek otherwise.
    if (state_ == XA_PLAYER_EOF)
        state_ = XA_PLAYER_STOPPED;
    pacer_.reset();
    notifyProgress(true);
}

void Player::openInput(const std::string& path)
{
    closeInput();
    std::string error;
    input_ = MpegInput::open(path, error);
    if (!input_) {
        notifyError(because("Cannot open \"" + path + "\"", error));
        return;
    }
    inputPath_ = path;
    state_ = XA_PLAYER_STOPPED;
    decodedBytes_ = 0;

    xa_notification parameters{};
    parameters.code = XA_NOTIFY_STREAM_PARAMETERS;
    parameters.frequency = static_cast<unsigned>(input_->rate());
    parameters.bitrate = static_cast<short>(input_->bitrateKbps());
    parameters.channels = static_cast<unsigned char>(input_->channels());
    tell(parameters);
    xa_notification duration{};
    duration.code = XA_NOTIFY_STREAM_DURATION;
    duration.duration = input_->durationSeconds();
    tell(duration);
    notifyState(XA_NOTIFY_INPUT_STATE, XA_INPUT_OPENED);
    pacer_.reset();
    notifyProgress(true);
}

// STOPPED is told only if the player was playing or paused; from the end state the change is
// silent.
void Player::closeInput()
{
    if (!input_)
        return;
    leavePlaying();
    if (output_)
        output_->discard();
    input_.reset();
    inputPath_.clear();
    state_ = XA_PLAYER_STOPPED;
}

void Player::openOutput(const std::string& name, unsigned flags)
{
    if (output_)
        closeOutput();
    std::string error;
    output_ = openPcmOutput(name, error);
    defaultOutput_ = false;
    outputOpenFailed_ = !output_;
    outputTakesTags_ = !(flags & XA_OUTPUT_NO_TAGS);
    outputWholeOnly_ = (flags & XA_OUTPUT_WHOLE_ONLY) != 0;
    if (!output_) {
        leavePlaying();
        notifyError(because("Cannot open the output", error));
    } else if (state_ == XA_PLAYER_PLAYING) {
        prepareOutput();
    }
}

bool Player::prepareOutput()
{
    std::string error;
    if (!output_->setFormat(input_->rate(), input_->channels(), error)) {
        outputFailed(error);
        return false;
    }
    output_->expectLength(input_->expectedBytes());
    if (outputTakesTags_)
        output_->setTags(input_->tags());
    return true;
}

// The closed output is told with what it holds and, when it could not be finished, why: in the
// same notification, so that it can't be taken for the next output's.
void Player::closeOutput()
{
    leavePlaying();
    std::string error;
    const bool finished = !output_ || output_->close(error);
    const PcmOutput::Held held = output_ ? output_->held() : PcmOutput::Held{};
    output_.reset();
    outputOpenFailed_ = false;
    const std::string text = because("Cannot finish the output", error);
    xa_notification closed{};
    closed.code = XA_NOTIFY_OUTPUT_STATE;
    closed.state = XA_OUTPUT_CLOSED;
    closed.samples = held.frames;
    closed.block = held.blockAlign;
    closed.frequency = held.sampleRate;
    closed.text = finished ? nullptr : text.c_str();
    tell(closed);
}

// Drops what the output holds. The default output, which the player opened itself, is released too
// unless it is playing: nothing stays open on the sound device, and the next Play opens it again.
void Player::resetOutput()
{
    if (!output_)
        return;
    output_->discard();
    if (defaultOutput_ && state_ != XA_PLAYER_PLAYING && state_ != XA_PLAYER_PAUSED) {
        std::string ignored; // the sound card has nothing to finish
        output_->close(ignored);
        output_.reset();
    }
}

bool Player::ensureOutput()
{
    if (output_)
        return true;
    if (outputOpenFailed_) {
        notifyError("Cannot play: the output could not be opened.");
        return false;
    }
    std::string error;
    output_ = openPcmOutput("", error); // the default output
    defaultOutput_ = output_ != nullptr;
    if (!output_)
        notifyError(because("Cannot open the output", error));
    return output_ != nullptr;
}

void Player::decodeFrame()
{
    const unsigned char* data = nullptr;
    size_t size = 0;
    std::string error;
    // Straight into the output's buffer where it offers room, else from the library's buffer by a copy.
    unsigned char* room = output_->space(MpegInput::frameRoom());
    const auto result = room ? input_->decodeInto(room, size, error) : input_->decode(data, size, error);
    switch (result) {
    case MpegInput::Result::Samples:
        decodedBytes_ += size;
        if (size > 0 && !(room ? output_->commit(size, error) : output_->write(data, size, error))) {
            outputFailed(error);
            return;
        }
        notifyProgress(false);
        break;
    case MpegInput::Result::End: endOfInput(); break;
    case MpegInput::Result::Error:
        // What was decoded stays unless only whole files are wanted; the input ends here, so that
        // whoever waits for its end isn't left waiting. The text tells how far the decoding got.
        if (outputWholeOnly_)
            output_->abandonInput();
        notifyError(because("Cannot decode \"" + inputPath_ + "\" after " + playTime(input_->centiseconds()), error));
        endOfInput();
        break;
    }
}

void Player::endOfInput()
{
    std::string error;
    if (!output_->finishInput(error))
        notifyError(because("Cannot finish the output", error));
    notifyPosition(input_->fileBytes(), input_->fileBytes());
    notifyTimecode(input_->centiseconds());
    notifyDecoded();
    state_ = XA_PLAYER_EOF;
    notifyState(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_EOF);
}

void Player::outputFailed(const std::string& error)
{
    notifyError(because("The output failed", error));
    leavePlaying();
}

// Tells STOPPED only on a real change, so callers may use it in any state.
void Player::leavePlaying()
{
    if (state_ != XA_PLAYER_PLAYING && state_ != XA_PLAYER_PAUSED)
        return;
    state_ = XA_PLAYER_STOPPED;
    notifyState(XA_NOTIFY_PLAYER_STATE, XA_PLAYER_STOPPED);
}

void Player::tell(xa_notification& notification)
{
    notification.tag = tag_;
    sink_(userData_, &notification);
}

void Player::notifyState(int code, int state)
{
    xa_notification notification{};
    notification.code = code;
    notification.state = state;
    tell(notification);
}

void Player::notifyError(const std::string& text)
{
    xa_notification notification{};
    notification.code = XA_NOTIFY_ERROR;
    notification.text = text.c_str();
    tell(notification);
}

// force tells both values whatever the pacer says. The pacer is still asked first in both
// conditions, since force stands behind the call.
void Player::notifyProgress(bool force)
{
    const auto now = ProgressPacer::Clock::now();
    const unsigned long long offset = std::min(input_->bytePosition(), input_->fileBytes());
    // The decoder reads ahead, so the last frames are decoded at the file's end: that position is
    // told by endOfInput(), once, after the output has finished.
    const bool atEnd = offset == input_->fileBytes();
    if (((force || !atEnd) && pacer_.positionDue(offset, input_->fileBytes(), now)) || force)
        notifyPosition(offset, input_->fileBytes());
    const unsigned long long centiseconds = input_->centiseconds();
    if (pacer_.timecodeDue(centiseconds, now) || force)
        notifyTimecode(centiseconds);
}

void Player::notifyPosition(unsigned long long offset, unsigned long long range)
{
    fit32(offset, range);
    xa_notification position{};
    position.code = XA_NOTIFY_INPUT_POSITION;
    position.offset = static_cast<unsigned>(offset);
    position.range = static_cast<unsigned>(range);
    tell(position);
}

void Player::notifyDecoded()
{
    xa_notification decoded{};
    decoded.code = XA_NOTIFY_INPUT_DECODED;
    decoded.block = static_cast<unsigned>(input_->channels()) * 2;
    decoded.samples = decodedBytes_ / decoded.block;
    tell(decoded);
}

void Player::notifyTimecode(unsigned long long centiseconds)
{
    xa_notification timecode{};
    timecode.code = XA_NOTIFY_INPUT_TIMECODE;
    const unsigned long long seconds = centiseconds / 100;
    timecode.hours = static_cast<unsigned char>(std::min<unsigned long long>(seconds / 3600, 255));
    timecode.minutes = static_cast<unsigned char>(seconds / 60 % 60);
    timecode.seconds = static_cast<unsigned char>(seconds % 60);
    timecode.fractions = static_cast<unsigned char>(centiseconds % 100);
    tell(timecode);
}
