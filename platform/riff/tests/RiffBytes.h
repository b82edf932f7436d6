#pragma once
// RIFF files built byte by byte for the reader's and the writer's tests.

#include <cstdint>
#include <string>

namespace riffbytes {

inline std::string le(std::uint64_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

// A chunk: its id, its size (the body's unless given) and its body, padded to an even length.
inline std::string chunk(const std::string& id, const std::string& body, std::int64_t stated = -1)
{
    return id + le(stated < 0 ? body.size() : std::uint64_t(stated), 4) + body + std::string(body.size() % 2, '\0');
}

// The 16 bytes of a PCM format of 16-bit samples.
inline std::string pcmFormat(int channels, std::uint32_t rate)
{
    return le(1, 2) + le(std::uint64_t(channels), 2) + le(rate, 4) + le(rate * 2 * std::uint32_t(channels), 4)
         + le(std::uint64_t(2 * channels), 2) + le(16, 2);
}

// A "RIFF" form of "WAVE" around `chunks`, its size the file's unless given.
inline std::string riffWave(const std::string& chunks, std::int64_t stated = -1)
{
    return "RIFF" + le(stated < 0 ? chunks.size() + 4 : std::uint64_t(stated), 4) + "WAVE" + chunks;
}

} // namespace riffbytes
