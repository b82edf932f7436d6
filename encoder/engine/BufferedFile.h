#pragma once
// A buffered file of the C library, opened for reading. A pipe, a terminal or a socket (standard
// input on a pipe) is read as a stream: its position is counted, and a seek moves forward only,
// by reading.

#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

class BufferedFile {
public:
    BufferedFile() = default;
    BufferedFile(BufferedFile&&) noexcept = default;
    // The stream goes before the buffer it reads into.
    BufferedFile& operator=(BufferedFile&& other) noexcept
    {
        if (this != &other) {
            file_.reset();
            buffer_ = std::move(other.buffer_);
            file_ = std::move(other.file_);
            stream_ = other.stream_;
            position_ = other.position_;
        }
        return *this;
    }

    [[nodiscard]] bool OpenForReading(const QString& path);
    bool IsOpen() const { return file_ != nullptr; }
    bool IsStream() const { return stream_; }

    // The bytes read, fewer only at the end of the file; empty on a read error.
    [[nodiscard]] std::optional<std::size_t> Read(void* buffer, std::size_t size);
    [[nodiscard]] bool Seek(std::int64_t position);
    std::int64_t Position() const;
    bool Close();

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    // The stream's buffer: the C library takes a size only with the memory (glibc ignores a size
    // given without it and reads 4 KiB at a time). Declared first, it outlives the stream.
    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<std::FILE, CloseFile> file_;
    bool stream_ = false;
    std::int64_t position_ = 0; // of a stream
};
