#include "reader/SyncPatternSearch.h"

#include <cstring>

namespace {

// Sixteen bytes as one vector (SSE2, NEON or plain code, as the target offers).
typedef uint8_t Bytes16 __attribute__((vector_size(16)));

Bytes16 Load16(const uint8_t* bytes)
{
    Bytes16 value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Whether a sync pattern starts at one of the 64 bytes from `bytes` on (reads 65): a lane is 0xFF
// when its byte is 0xFF and the next one has its top three bits set.
bool SyncPatternIn64(const uint8_t* bytes)
{
    const auto starts = [bytes](size_t at) { return Load16(bytes + at) & (Load16(bytes + at + 1) | 0x1F); };
    const Bytes16 found = (starts(0) == 0xFF) | (starts(16) == 0xFF) | (starts(32) == 0xFF) | (starts(48) == 0xFF);
    uint64_t halves[2];
    std::memcpy(halves, &found, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

} // namespace

size_t FindSyncPattern(const uint8_t* bytes, size_t count)
{
    size_t at = 0;
    while (at + 65 <= count && !SyncPatternIn64(bytes + at))
        at += 64;
    for (; at + 1 < count; ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] >= 0xE0)
            return at;
    }
    return count == 0 ? 0 : count - 1;
}
