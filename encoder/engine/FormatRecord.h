#pragma once
// One Layer-3 output format offered for the input: the first 32 bytes of the codec's format (the
// 30-byte Layer-3 format and 2 bytes without meaning) and its zero-ended description.

#include <QString>

#include <array>
#include <cstdint>

struct FormatRecord {
    std::array<std::uint8_t, 32> format{};
    std::array<char, 128> description{};

    std::uint16_t FormatTag() const;
    std::uint16_t Channels() const;
    std::uint32_t SampleRate() const;
    std::uint32_t ByteRate() const; // average bytes per second
    QString Description() const;
};
static_assert(sizeof(FormatRecord) == 160);
