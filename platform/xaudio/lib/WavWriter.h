#pragma once
// Writes a RIFF PCM WAVE file of 16-bit samples. The file is written beside its path under a
// temporary name and held locked (see files/ReplacingFile.h) until publish() or close() puts it in
// place, so that a file it replaces stays whole until then and a failed write leaves that file as
// it was. The header's sizes are brought up to date every few seconds while samples come, and by
// updateHeader(), publish() and close(): even a writer killed mid-file leaves a mostly valid file
// (under the temporary name while it was never published).
//
// Where the file can't be sought (standard output on a pipe), the header goes out with the first
// samples, its sizes at 0xFFFFFFFF (unknown, as other writers give them), and no chunk follows
// the samples: a reader takes the samples to the end of the stream.

#include "files/ReplacingFile.h"

#include <chrono>
#include <string>

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Starts the file; false with `error` set when it can't (another writer has it, say).
    bool open(const std::string& path, std::string& error);
    // The sample format, before the first samples (a file closed without any has 44100 Hz stereo).
    void setFormat(long rate, int channels);
    // Whole chunks that close() puts after the samples (the tags' "LIST" chunk), counted in the
    // RIFF size; the 44-byte header and the samples stay where they are.
    void setTrailer(std::string chunks) { trailer_ = std::move(chunks); }
    // A failed write gives the file up (see above); false from then on.
    bool write(const void* data, size_t size);
    // The same without a copy: room for `size` bytes of samples to be filled in place, then appended
    // (a part of it); null when the file was given up.
    unsigned char* space(size_t size);
    bool append(size_t size);
    bool updateHeader();
    // The file as it stands goes to its path; later samples are added there. False when it could
    // not: the file was given up, or it has gone from its name since it was opened.
    bool publish();
    // Publishes and closes; false when the file could not be completed.
    bool close();
    // Closes without putting the file in place; the path keeps what it had.
    void discard();
    bool isOpen() const { return file_.IsOpen(); }
    const std::string& path() const { return path_; }
    // Why the last operation failed.
    std::string errorText() const;

private:
    bool giveUp();
    bool streaming() const { return !file_.Seekable(); }
    // A stream's header, with the first samples.
    bool startStream();
    void fillHeader(unsigned char* header, unsigned long riff, unsigned long data) const;
    bool headerCurrentEnough() const; // the sizes lag by less than they may

    ReplacingFile file_;
    std::string path_;
    long rate_ = 44100;
    int channels_ = 2;
    std::string trailer_;
    unsigned long long trailerBytes_ = 0; // written behind the samples, a pad byte included
    bool streamStarted_ = false;
    std::chrono::steady_clock::time_point headerWritten_;
};
