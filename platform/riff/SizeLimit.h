#pragma once
// How large a plain RIFF file may grow: the sizes in its headers are 32-bit fields, which the
// writers never let wrap. Larger WAVE files take the "RF64" form.
//
// Tests lower the limit through the environment variable RIFF_SIZE_LIMIT_FOR_TESTS (a number of
// bytes), read whenever a writer asks, so that small files take the paths of large ones, also in
// the programs they start.

#include <cstdint>

namespace riff {

// The environment variable through which tests lower the limit.
inline constexpr const char* SizeLimitVariable = "RIFF_SIZE_LIMIT_FOR_TESTS";

// The largest value a 32-bit size field is given (below 0xffffffff, which "RF64" reserves).
std::uint64_t sizeFieldLimit();

// A file expected to grow to about `expectedBytes` needs the "RF64" form: its sizes could outgrow
// 32-bit fields even if the estimate were short by an eighth.
bool needsRf64(std::uint64_t expectedBytes);

} // namespace riff
