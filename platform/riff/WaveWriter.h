#pragma once
// Writes a PCM WAVE file of 16-bit samples: the plain 44-byte header of a "RIFF" form or, for a file
// that can outgrow the 32-bit sizes of one, an "RF64" form with its "ds64" chunk (riff/ChunkWriter.h).
//
// The file is written beside its path under a temporary name and held locked (files/ReplacingFile.h)
// until close() puts it in place, so that a file it replaces stays whole until then and a failure
// leaves that file as it was. Its sizes are brought up to date every two seconds while samples come
// (riff/SizeRefresh.h), and by updateHeader(): even a writer killed mid-file leaves a mostly valid
// file under the temporary name. Before close() puts the file in place it reads the file back
// through the handle that wrote it: a file whose chunks don't hold what was written never replaces
// anything.
//
// Where the file can't be sought (standard output on a pipe), the header goes out with the first
// samples, its sizes at 0xffffffff (unknown, as other writers give them), and no chunk follows the
// samples: a reader takes the samples to the end of the stream.

#include "files/ReplacingFile.h"
#include "riff/Chunk.h"
#include "riff/ChunkWriter.h"
#include "riff/SizeRefresh.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace riff {

class WaveWriter {
public:
    // What a file holds as it was read back before it went in place.
    struct Held {
        std::uint64_t frames = 0;
        unsigned blockAlign = 0;
        unsigned sampleRate = 0;
    };

    // Starts the file; false with `error` set when it can't (another writer has it, say).
    bool open(const std::string& path, std::string& error);
    // The sample format, before the first samples (a file closed without any has 44100 Hz stereo).
    void setFormat(long rate, int channels);
    // About how many bytes of samples will come, before the first: a file that may outgrow 32-bit
    // sizes takes the "RF64" form. A file that outgrows its form all the same fails (EFBIG).
    void expectDataBytes(std::uint64_t bytes) { expected_ = bytes; }
    // Whole chunks that close() puts after the samples (the tags' "LIST" chunk), counted in the
    // form's size; the header and the samples stay where they are.
    void setTrailer(std::string chunks) { trailer_ = std::move(chunks); }
    // A failed write gives the file up (see above); false from then on.
    bool write(const void* data, std::size_t size);
    // The same without a copy: room for `size` bytes of samples to be filled in place, then appended
    // (a part of it); null when the file was given up.
    unsigned char* space(std::size_t size);
    bool append(std::size_t size);
    bool updateHeader();
    // The sizes brought up to date and every sample written out; false when that fails, or the file
    // is no longer at its name (removed, or its folder, since it was opened).
    bool sync();
    // Ends the file (the trailer, the final sizes), checks it and puts it in place; false when it
    // could not be completed, or failed its check: the path then keeps what it had.
    bool close();
    // Closes without putting the file in place; the path keeps what it had.
    void discard();
    bool isOpen() const { return file_.IsOpen(); }
    const std::string& path() const { return path_; }
    // What the file closed last holds.
    const Held& held() const { return held_; }
    // Why the last operation failed: `cannot write "PATH": REASON`, or what the check found.
    std::string failure() const;

private:
    bool start(); // the header, before the first samples
    bool streaming() const { return !file_.Seekable(); }
    bool giveUp();
    bool sizesWritten(); // after a write: the sizes when they are due
    std::uint64_t dataBytes() const;
    unsigned blockAlign() const { return unsigned(channels_) * 2; }
    bool check(std::uint64_t samples);

    ReplacingFile file_;
    ChunkWriter chunks_{file_};
    std::string path_;
    long rate_ = 44100;
    int channels_ = 2;
    std::uint64_t expected_ = 0;
    std::string trailer_;
    bool started_ = false;
    Chunk form_;
    Chunk data_;
    SizeRefresh refresh_;
    Held held_;
    std::string checkFailure_;
};

} // namespace riff
