#include "engine/BufferedFile.h"

#include <QFile>

#include <algorithm>
#include <sys/stat.h>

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
    if (file_) {
        if (!buffer_)
            buffer_ = std::make_unique<char[]>(BufferSize);
        std::setvbuf(file_.get(), buffer_.get(), _IOFBF, BufferSize);
        struct stat info {};
        stream_ = ::fstat(fileno(file_.get()), &info) == 0
               && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode));
        position_ = 0;
    }
    return IsOpen();
}

std::optional<std::size_t> BufferedFile::Read(void* buffer, std::size_t size)
{
    if (!file_)
        return std::nullopt;
    const std::size_t read = std::fread(buffer, 1, size, file_.get());
    if (read < size && std::ferror(file_.get()))
        return std::nullopt;
    position_ += std::int64_t(read);
    return read;
}

bool BufferedFile::Seek(std::int64_t position)
{
    if (!file_ || position < 0)
        return false;
    if (!stream_)
        return seekTo(file_.get(), position) == 0;
    char skipped[4096];
    while (position_ < position) {
        const auto read = Read(skipped, std::size_t(std::min<std::int64_t>(position - position_, sizeof skipped)));
        if (!read || *read == 0)
            return false;
    }
    return position_ == position;
}

std::int64_t BufferedFile::Position() const
{
    if (!file_)
        return -1;
    return stream_ ? position_ : positionOf(file_.get());
}

bool BufferedFile::Close()
{
    if (!file_)
        return true;
    // Released first, so that the deleter does not close the stream a second time.
    return std::fclose(file_.release()) == 0;
}
