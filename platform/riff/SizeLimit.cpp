#include "riff/SizeLimit.h"

#include <cstdlib>
#include <limits>

namespace riff {

std::uint64_t sizeFieldLimit()
{
    constexpr std::uint64_t Largest = std::numeric_limits<std::uint32_t>::max() - 1;
    const char* lowered = std::getenv(SizeLimitVariable);
    if (!lowered || !*lowered)
        return Largest;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(lowered, &end, 10);
    return *end == '\0' && value < Largest ? value : Largest;
}

bool needsRf64(std::uint64_t expectedBytes)
{
    // Room for the headers and the tags after the samples too.
    constexpr std::uint64_t Slack = 64 * 1024;
    const std::uint64_t limit = sizeFieldLimit();
    return expectedBytes > limit || expectedBytes / 8 + Slack > limit - expectedBytes;
}

} // namespace riff
