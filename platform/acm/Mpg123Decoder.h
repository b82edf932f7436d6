#pragma once
// One libmpg123 decoder fed from memory. It gives out interleaved signed 16-bit PCM of exactly one
// sample rate and channel count; frames of the other channel count are mixed down or doubled, and
// what can't be brought to that format is dropped.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct mpg123_handle_struct;

class Mpg123Decoder {
public:
    // Empty when the library refuses the rate or the channel count.
    static std::unique_ptr<Mpg123Decoder> create(long rate, int channels);

    // Feeds `bytes` and appends the PCM of every frame that is complete by now to `pcm`. A frame
    // cut off at the end waits for its rest. Bytes that are no MPEG audio give nothing.
    void decode(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& pcm);

private:
    struct Delete {
        void operator()(mpg123_handle_struct* handle) const;
    };
    explicit Mpg123Decoder(mpg123_handle_struct* handle);
    // Forgets what the decoder holds, after an error of the library.
    void restart();

    std::unique_ptr<mpg123_handle_struct, Delete> handle_;
};
