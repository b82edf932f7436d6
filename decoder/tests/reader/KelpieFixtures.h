#pragma once
// Small MPEG audio files built in memory for the reader's tests, and a temporary folder to hold them.

#include "reader/Kelpie.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

// Frame headers (protection bit 1, no CRC) with their frame lengths.
constexpr uint32_t kMpeg1Layer3_128k_44100 = 0xFFFB9000; // 417 bytes
constexpr uint32_t kPaddingBit = 0x200;
constexpr uint32_t kMonoMode = 0xC0;
constexpr uint32_t kMpeg1Layer3_32k_48000 = 0xFFFB1400; // 96 bytes
constexpr uint32_t kMpeg2Layer3_64k_22050 = 0xFFF38000; // 208 bytes
constexpr uint32_t kMpeg2Layer3_8k_24000 = 0xFFF31400;  // 24 bytes

using Bytes = std::vector<uint8_t>;

inline void PutBigEndian(Bytes& bytes, size_t offset, uint32_t value)
{
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4);
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

inline void PutText(Bytes& bytes, size_t offset, const std::string& text)
{
    if (bytes.size() < offset + text.size())
        bytes.resize(offset + text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(offset));
}

inline uint16_t FrameLengthOf(uint32_t header)
{
    TMPEGAudioInfo info;
    info.FileLength = 1 << 20;
    info.FileDateTime = 1;
    DecodeFrameHeader(header, info);
    return info.FrameLength;
}

// Frames with silent (zero) bodies from `offset` on until `totalBytes`; the last one may be cut.
inline void PutFrames(Bytes& bytes, size_t offset, uint32_t header, size_t totalBytes)
{
    bytes.resize(totalBytes);
    const size_t length = FrameLengthOf(header);
    for (size_t at = offset; at + 4 <= totalBytes; at += length)
        PutBigEndian(bytes, at, header);
}

inline Bytes CbrStream(uint32_t header, size_t totalBytes)
{
    Bytes bytes;
    PutFrames(bytes, 0, header, totalBytes);
    return bytes;
}

// A stream whose first frame holds a Xing header at `xingOffset`: flags, then the frame count when
// flag bit 0 is set, the byte count (bit 1), a 100-byte table (bit 2) and a quality value (bit 3).
inline Bytes XingStream(uint32_t header, size_t xingOffset, uint32_t flags, uint32_t frameCount, size_t totalBytes)
{
    Bytes bytes = CbrStream(header, totalBytes);
    PutText(bytes, xingOffset, "Xing");
    PutBigEndian(bytes, xingOffset + 4, flags);
    size_t at = xingOffset + 8;
    if (flags & 1)
        PutBigEndian(bytes, std::exchange(at, at + 4), frameCount);
    if (flags & 2)
        PutBigEndian(bytes, std::exchange(at, at + 4), uint32_t(totalBytes));
    if (flags & 4)
        at += 100;
    if (flags & 8)
        PutBigEndian(bytes, at, 57);
    bytes.resize(totalBytes);
    return bytes;
}

// ID3 version 1 tag fields as raw bytes (each cut or zero-padded to its size).
struct Tag {
    std::string title, artist, album, year, comment;
    uint8_t genre = 0;
};

inline Bytes TagBytes(const Tag& tag)
{
    Bytes bytes(128, 0);
    const auto put = [&](size_t offset, const std::string& text, size_t size) {
        PutText(bytes, offset, text.substr(0, size));
    };
    put(0, "TAG", 3);
    put(3, tag.title, 30);
    put(33, tag.artist, 30);
    put(63, tag.album, 30);
    put(93, tag.year, 4);
    put(97, tag.comment, 30);
    bytes[127] = tag.genre;
    return bytes;
}

inline void ExpectStream(const TMPEGAudioInfo& info, uint8_t version, uint8_t layer, int32_t sampleRate,
                         int32_t bitRate)
{
    EXPECT_EQ(info.Version, version);
    EXPECT_EQ(info.Layer, layer);
    EXPECT_EQ(info.SampleRate, sampleRate);
    EXPECT_EQ(info.BitRate, bitRate);
}

// The tag fields of a record, as a test expects them.
struct TagFields {
    std::string tagId, title, artist, album, year, comment;
    uint8_t track = 0;
    uint8_t genre = 0;
};

inline TagFields NoTag(const std::string& title)
{
    return {"BAD", title, "[notag]", "[notag]", "    ", "[notag]", 0, 255};
}

inline void ExpectTagFields(const TMPEGAudioInfo& info, const TagFields& expected)
{
    EXPECT_EQ(info.TagId, expected.tagId);
    EXPECT_EQ(info.Title, expected.title);
    EXPECT_EQ(info.Artist, expected.artist);
    EXPECT_EQ(info.Album, expected.album);
    EXPECT_EQ(info.Year, expected.year);
    EXPECT_EQ(info.Comment, expected.comment);
    EXPECT_EQ(info.Track, expected.track);
    EXPECT_EQ(info.Genre, expected.genre);
}

inline void Append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

class Folder {
public:
    QString path(const QString& name) const { return dir_.filePath(name); }

    QString write(const QString& name, const Bytes& bytes) const
    {
        const QString file = path(name);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)
            || out.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
            throw std::runtime_error("cannot write " + file.toStdString());
        return file;
    }

private:
    QTemporaryDir dir_;
};

// Records the file position at every call of the dispatch hook while it lives.
class DispatchRecorder {
public:
    explicit DispatchRecorder(const TMPEGAudio& reader)
    {
        SetDispatchPendingMessagesHook([this, &reader] { positions.push_back(reader.FilePosition()); });
    }
    ~DispatchRecorder() { SetDispatchPendingMessagesHook(nullptr); }
    DispatchRecorder(const DispatchRecorder&) = delete;
    DispatchRecorder& operator=(const DispatchRecorder&) = delete;

    std::vector<int64_t> positions;
};

inline std::vector<int64_t> MultiplesOf300UpTo(int64_t last)
{
    std::vector<int64_t> positions;
    for (int64_t p = 300; p <= last; p += 300)
        positions.push_back(p);
    return positions;
}

} // namespace fixtures
