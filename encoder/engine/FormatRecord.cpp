#include "engine/FormatRecord.h"

#include <QtEndian>

#include <cstring>

std::uint16_t FormatRecord::FormatTag() const
{
    return qFromLittleEndian<std::uint16_t>(format.data());
}

std::uint16_t FormatRecord::Channels() const
{
    return qFromLittleEndian<std::uint16_t>(format.data() + 2);
}

std::uint32_t FormatRecord::SampleRate() const
{
    return qFromLittleEndian<std::uint32_t>(format.data() + 4);
}

std::uint32_t FormatRecord::ByteRate() const
{
    return qFromLittleEndian<std::uint32_t>(format.data() + 8);
}

QString FormatRecord::Description() const
{
    // The length is bounded by the array, so a description without a zero cannot run past it.
    return QString::fromLatin1(description.data(),
                               static_cast<qsizetype>(strnlen(description.data(), description.size())));
}
