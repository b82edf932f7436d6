#pragma once
// Where the reader takes a RIFF file's bytes from: bytes in memory, a Qt device, or an output file
// being written (read back through the handle that writes it).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

class QIODevice;
class ReplacingFile;

namespace riff {

class Source {
public:
    virtual ~Source() = default;
    // Up to `size` bytes from `offset` into `into`: how many were read, fewer only at the end;
    // nothing when reading fails.
    virtual std::optional<std::size_t> readAt(std::uint64_t offset, void* into, std::size_t size) = 0;
    // The length of the whole file; nothing when it can't be told.
    virtual std::optional<std::uint64_t> length() = 0;
};

class BytesSource final : public Source {
public:
    explicit BytesSource(std::span<const char> bytes)
        : bytes_(bytes)
    {
    }
    std::optional<std::size_t> readAt(std::uint64_t offset, void* into, std::size_t size) override;
    std::optional<std::uint64_t> length() override { return bytes_.size(); }

private:
    std::span<const char> bytes_;
};

// A device open for reading that can seek (a file).
class DeviceSource final : public Source {
public:
    explicit DeviceSource(QIODevice& device)
        : device_(device)
    {
    }
    std::optional<std::size_t> readAt(std::uint64_t offset, void* into, std::size_t size) override;
    std::optional<std::uint64_t> length() override;

private:
    QIODevice& device_;
};

// What an open output file holds on disk, what it still buffers written out first.
class WrittenFileSource final : public Source {
public:
    explicit WrittenFileSource(ReplacingFile& file)
        : file_(file)
    {
    }
    std::optional<std::size_t> readAt(std::uint64_t offset, void* into, std::size_t size) override;
    std::optional<std::uint64_t> length() override;

private:
    ReplacingFile& file_;
};

} // namespace riff
