#pragma once
// Writes a RIFF PCM WAVE file of 16-bit samples. The header's sizes are brought up to date by
// updateHeader() and close(), so the file is a valid WAVE of what was written at each of those.

#include <cstdio>
#include <string>

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates (or truncates) the file; false with `error` set when it can't.
    bool open(const std::string& path, std::string& error);
    // The sample format, before the first samples (a file closed without any has 44100 Hz stereo).
    void setFormat(long rate, int channels);
    bool write(const void* data, size_t size);
    bool updateHeader();
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    char buffer_[1 << 20]; // large sequential writes
    unsigned long long dataBytes_ = 0;
    long rate_ = 44100;
    int channels_ = 2;
};
