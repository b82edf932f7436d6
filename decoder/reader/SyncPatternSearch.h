#pragma once
// Finding where an MPEG audio frame sync pattern (eleven set bits: a 0xFF byte followed by a byte
// of 0xE0 or more) may start, eight bytes at a time.

#include <cstddef>
#include <cstdint>

// The index of the first byte of `bytes` that starts a sync pattern within them; count - 1 when
// there is none, as the last byte's successor is unknown (0 for no bytes).
size_t FindSyncPattern(const uint8_t* bytes, size_t count);

// Whether a sync pattern starts at one of the first three bytes of the 32-bit big-endian `bytes`.
constexpr bool HasSyncPattern(uint32_t bytes)
{
    constexpr uint32_t kSync = 0xFFE0;
    return ((bytes >> 16) & kSync) == kSync || ((bytes >> 8) & kSync) == kSync || (bytes & kSync) == kSync;
}
