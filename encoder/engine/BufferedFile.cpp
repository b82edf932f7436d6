/*
 * Reads a file through a C stream with a 64 KiB buffer and 64-bit positions. The stream is owned
 * by the object, and opening another file closes the one held, even when the new open then fails.
 */
#include "engine/BufferedFile.h"

#include <QFile>

namespace {

constexpr std::size_t BufferSize = 64 * 1024;

// Positions past 2 GiB, where long has 32 bits.
int seekTo(std::FILE* file, std::int64_t position)
{
#ifdef _WIN32
    return _fseeki64(file, position, SEEK_SET);
#else
    return fseeko(file, static_cast<off_t>(position), SEEK_SET);
#endif
}

std::int64_t positionOf(std::FILE* file)
{
#ifdef _WIN32
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

} // namespace

bool BufferedFile::OpenForReading(const QString& path)
{
    Close();
    file_.reset(std::fopen(QFile::encodeName(path).constData(), "rb"));
    // The buffer has to be set before the first read or seek on the stream.
    if (file_)
        std::setvbuf(file_.get(), nullptr, _IOFBF, BufferSize);
    return IsOpen();
}

std::optional<std::size_t> BufferedFile::Read(void* buffer, std::size_t size)
{
    if (!file_)
        return std::nullopt;
    const std::size_t read = std::fread(buffer, 1, size, file_.get());
    // A short count alone is the end of the file and is returned, 0 included.
    if (read < size && std::ferror(file_.get()))
        return std::nullopt;
    return read;
}

bool BufferedFile::Seek(std::int64_t position)
{
    return file_ && position >= 0 && seekTo(file_.get(), position) == 0;
}

std::int64_t BufferedFile::Position() const
{
    return file_ ? positionOf(file_.get()) : -1;
}

bool BufferedFile::Close()
{
    if (!file_)
        return true;
    // Released first, so that the deleter does not close the stream a second time.
    return std::fclose(file_.release()) == 0;
}
