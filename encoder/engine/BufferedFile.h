#pragma once
// A buffered file of the C library, opened for reading or created for writing.

#include <QString>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

class BufferedFile {
public:
    bool OpenForReading(const QString& path);
    // Creates the file, or empties an existing one.
    bool Create(const QString& path);
    bool IsOpen() const { return file_ != nullptr; }

    // The bytes read, fewer only at the end of the file; empty on a read error.
    std::optional<std::size_t> Read(void* buffer, std::size_t size);
    // The bytes taken; fewer when the file can't be written (a full device, a size limit).
    std::size_t Write(const void* data, std::size_t size);
    bool Seek(std::int64_t position);
    std::int64_t Position() const;
    // False when what was still buffered could not be written.
    bool Close();

private:
    bool Open(const QString& path, const char* mode);

    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, CloseFile> file_;
};
