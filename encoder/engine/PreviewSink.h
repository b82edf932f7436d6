#pragma once
// Where the compression preview plays its slice: any output that takes a Layer-3 stream in the
// format it was opened for. Called on the preview's thread only.

#include "engine/FormatRecord.h"

#include <cstdint>
#include <span>

class PreviewSink {
public:
    virtual ~PreviewSink() = default;
    // False when the format can't be played; nothing is played then.
    virtual bool Open(const FormatRecord& format) = 0;
    // Starts playing the bytes and returns at once.
    virtual void Play(std::span<const std::uint8_t> bytes) = 0;
    // Silences at once and closes.
    virtual void Stop() = 0;
};
