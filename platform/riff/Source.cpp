#include "riff/Source.h"

#include "files/ReplacingFile.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

namespace riff {

std::optional<std::size_t> BytesSource::readAt(std::uint64_t offset, void* into, std::size_t size)
{
    if (offset >= bytes_.size() || size == 0)
        return 0;
    const std::size_t count = std::min<std::uint64_t>(size, bytes_.size() - offset);
    std::memcpy(into, bytes_.data() + offset, count);
    return count;
}

std::optional<std::size_t> DeviceSource::readAt(std::uint64_t offset, void* into, std::size_t size)
{
    if (offset > std::uint64_t(std::numeric_limits<qint64>::max()))
        return 0;
    if (!device_.seek(qint64(offset)))
        return std::nullopt;
    const qint64 read = device_.read(static_cast<char*>(into), qint64(size));
    if (read < 0)
        return std::nullopt;
    return std::size_t(read);
}

std::optional<std::uint64_t> DeviceSource::length()
{
    const qint64 size = device_.size();
    return size < 0 ? std::nullopt : std::optional<std::uint64_t>(std::uint64_t(size));
}

std::optional<std::size_t> WrittenFileSource::readAt(std::uint64_t offset, void* into, std::size_t size)
{
    return file_.ReadAt(offset, into, size);
}

std::optional<std::uint64_t> WrittenFileSource::length()
{
    return file_.LengthOnDisk();
}

} // namespace riff
