#pragma once
// Wave output through the wave mapper: a wave format is opened on the default sound device, after
// the mapper has picked the conversion that turns it into what the device plays; blocks written to
// it are played one after the other, in the background, at the pace of the device. Between blocks,
// and before the first, the device plays silence, so a short block is heard whole. Every call may
// come from any thread, also one without an event loop; the process needs a QCoreApplication.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

enum class WaveOutResult {
    Ok,
    BadFormat, // the mapper has no way to play the format, or the device refuses it
    NoDevice,  // there is no sound device, or it failed
    NotOpen,
    AlreadyOpen,
};

class WaveOut {
public:
    // Called on the output's own thread each time the device has taken the whole of a block. It may
    // write, but must not reset or close the output.
    using BlockDone = std::function<void()>;

    WaveOut();
    ~WaveOut(); // closes
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;

    // `format` is a wave format header in its byte layout (at least its first 16 bytes).
    WaveOutResult open(std::span<const std::uint8_t> format, BlockDone onBlockDone = {});
    // Copies the block and returns at once; it plays after the blocks written before it.
    WaveOutResult write(std::span<const std::uint8_t> block);
    // Silences at once and drops the blocks not yet played; the output stays open.
    WaveOutResult reset();
    // Silences at once and closes; harmless when not open.
    void close();

    bool isOpen() const;
    // Blocks written that the device has not yet taken whole.
    std::size_t queuedBlocks() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
