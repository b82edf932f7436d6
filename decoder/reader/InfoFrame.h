#pragma once
// The Info frame that encoders put first in a constant bit rate stream: a frame without audio whose
// Xing-style header ("Info" in place of "Xing") counts the stream's frames, and whose encoder
// extension gives the samples of delay at the start and of padding at the end.

#include <cstdint>
#include <optional>
#include <span>

struct InfoFrameCount {
    uint32_t frames = 0;
    // From the encoder extension, when its CRC holds; else 0.
    uint32_t delay = 0;
    uint32_t padding = 0;
};

// `frame` holds the frame's bytes from its header on (as many as there are); "Info" lies at
// `idOffset`. Nothing when the id is not there or the frame count is absent or 0.
std::optional<InfoFrameCount> ReadInfoFrame(std::span<const uint8_t> frame, size_t idOffset);
