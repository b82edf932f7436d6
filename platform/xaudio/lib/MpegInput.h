#pragma once
// An MPEG audio file decoded by libmpg123 to 16-bit PCM: Layers I to III of MPEG 1, 2 and 2.5,
// free format, gapless where a LAME/Xing header tells the encoder's delay and padding, damaged
// frames skipped with resynchronisation. The output format is the first frame's rate and channel
// count for the whole stream: later frames of another format are converted to it.

#include "xaudio/lib/BufferedSource.h"
#include "xaudio/lib/SourceTags.h"

#include <memory>
#include <string>
#include <vector>

struct mpg123_handle_struct;

class MpegInput {
public:
    ~MpegInput();
    MpegInput(const MpegInput&) = delete;
    MpegInput& operator=(const MpegInput&) = delete;

    // Opens `path` and reads up to its first frame; null with `error` set when that fails.
    static std::unique_ptr<MpegInput> open(const std::string& path, std::string& error);

    long rate() const { return rate_; }
    int channels() const { return channels_; }
    int bitrateKbps() const { return bitrateKbps_; }
    unsigned durationSeconds() const { return durationSeconds_; }
    // The bytes of PCM the whole stream is expected to give, from its length as its header or its
    // size tells it; 0 when that is not known.
    unsigned long long expectedBytes() const { return expectedFrames_ * static_cast<unsigned>(channels_) * 2; }
    unsigned long long fileBytes() const { return fileBytes_; }
    const SourceTags& tags() const { return tags_; }

    enum class Result { Samples, End, Error };
    // Decodes the next frame. Samples: `data`/`size` hold its PCM (maybe none), valid until the next
    // call. Error: `error` tells why decoding can't go on.
    Result decode(const unsigned char*& data, size_t& size, std::string& error);
    // The same, decoding straight into `room`, which has frameRoom() bytes: `size` of them are filled.
    Result decodeInto(unsigned char* room, size_t& size, std::string& error);
    // Room that any one frame's PCM fits in, whatever conversion it needs.
    static size_t frameRoom();
    // Input byte position, for progress.
    unsigned long long bytePosition() const;
    // Time of the next sample to decode, in hundredths of a second.
    unsigned long long centiseconds() const;
    // Moves to `fraction` (0..1) of the stream's length.
    bool seek(double fraction);

private:
    explicit MpegInput(mpg123_handle_struct* handle)
        : handle_(handle)
    {
    }

    mpg123_handle_struct* handle_;
    std::unique_ptr<BufferedSource> source_; // read by handle_ until it is closed
    std::vector<unsigned char> frameBuffer_; // handle_'s own between decodeInto() calls
    long rate_ = 0;
    int channels_ = 0;
    int bitrateKbps_ = 0;
    unsigned durationSeconds_ = 0;
    unsigned long long expectedFrames_ = 0;
    unsigned long long fileBytes_ = 0;
    SourceTags tags_;
};
