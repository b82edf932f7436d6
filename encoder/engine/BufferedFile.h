#pragma once
// A buffered file of the C library, opened for reading.

#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

class BufferedFile {
public:
    bool OpenForReading(const QString& path);
    bool IsOpen() const { return file_ != nullptr; }

    // The bytes read, fewer only at the end of the file; empty on a read error.
    std::optional<std::size_t> Read(void* buffer, std::size_t size);
    bool Seek(std::int64_t position);
    std::int64_t Position() const;
    bool Close();

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, CloseFile> file_;
};
