#include "reader/Kelpie.h"

#include "reader/InfoFrame.h"

#include "reader/SyncPatternSearch.h"

#include "id3/Id3Genres.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

const std::array<const char*, 4> MPEGVersionNames = {"Unknown", "1.0", "2.0", "2.5"};
const std::array<const char*, 4> MPEGLayerNames = {"Unknown", "I", "II", "III"};
const std::array<const char*, 4> ChannelModeNames = {"Stereo", "Joint Stereo", "Dual Channel", "Single Channel"};
const std::array<const char*, 126> GenreNames = Id3GenreNames;

namespace {

constexpr uint32_t kSyncMask = 0xFFE00000;
constexpr int kTextCapacity = 30;
constexpr int64_t kTagSize = 128;
constexpr int64_t kDispatchInterval = 300;

// Sample rates by version code (1 MPEG 1.0, 2 MPEG 2.0, 3 MPEG 2.5) and frequency index.
constexpr int32_t kSampleRates[4][4] = {
    {0, 0, 0, 0}, {44100, 48000, 32000, 0}, {22050, 24000, 16000, 0}, {11025, 12000, 8000, 0}};

// kbit/s by bit-rate index: MPEG 1.0 Layers I, II, III; MPEG 2.0 and 2.5 Layer I, Layers II and III.
constexpr int16_t kBitRates[5][16] = {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
                                      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
                                      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
                                      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};

std::function<void()>& DispatchHook()
{
    static std::function<void()> hook;
    return hook;
}

uint32_t BigEndian32(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

std::string FixedText(const QString& text)
{
    return text.left(kTextCapacity).toLatin1().toStdString();
}

uint32_t ClampToDuration(uint64_t seconds)
{
    return static_cast<uint32_t>(std::min<uint64_t>(seconds, std::numeric_limits<uint32_t>::max()));
}

// Whole seconds that `bytes` of a stream at a constant `bitRate` (kbit/s, above 0) play.
uint32_t StreamDuration(int64_t bytes, int32_t bitRate)
{
    return ClampToDuration(uint64_t(std::max<int64_t>(bytes, 0)) * 8 / (uint64_t(bitRate) * 1000));
}

// Rounds numerator / denominator to the nearest integer, halves to even.
uint64_t DivideRoundingHalfToEven(uint64_t numerator, uint64_t denominator)
{
    uint64_t quotient = numerator / denominator;
    const uint64_t twiceRemainder = 2 * (numerator % denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 == 1))
        ++quotient;
    return quotient;
}

// Packed DOS date and time (local time, two-second steps); stamps outside 1980 to 2107 are held at
// the nearest end of that range.
int32_t DosDateTime(const QDateTime& stamp)
{
    QDateTime local = stamp.toLocalTime();
    if (!local.isValid() || local.date().year() < 1980)
        local = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    else if (local.date().year() > 2107)
        local = QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58));
    const QDate date = local.date();
    const QTime time = local.time();
    const uint32_t packedDate = uint32_t(date.year() - 1980) << 9 | uint32_t(date.month()) << 5 | uint32_t(date.day());
    const uint32_t packedTime = uint32_t(time.hour()) << 11 | uint32_t(time.minute()) << 5
                              | uint32_t(time.second() / 2);
    return static_cast<int32_t>(packedDate << 16 | packedTime);
}

} // namespace

bool IsMPEGAudio(const TMPEGAudioInfo& info)
{
    return info.FileLength > 5 && info.Version != 0 && info.Layer != 0 && info.FileDateTime != 0 && info.BitRate >= -1
        && info.BitRate != 0 && info.SampleRate > 0;
}

bool DecodeFrameHeader(uint32_t header, TMPEGAudioInfo& info)
{
    info.Version = 0;
    info.Layer = 0;
    info.SampleRate = 0;
    info.Mode = 0;
    info.Copyright = false;
    info.Original = false;
    info.ErrorProtection = false;
    info.Padding = false;
    info.BitRate = 0;
    info.FrameLength = 0;
    if ((header & kSyncMask) != kSyncMask)
        return false;

    static constexpr uint8_t kVersionCodes[4] = {3, 0, 2, 1};
    info.Version = kVersionCodes[(header >> 19) & 3];
    const uint32_t layerBits = (header >> 17) & 3;
    info.Layer = info.Version != 0 && layerBits != 0 ? uint8_t(4 - layerBits) : 0;
    if (info.Layer == 0)
        return IsMPEGAudio(info);

    info.SampleRate = kSampleRates[info.Version][(header >> 10) & 3];
    info.ErrorProtection = (header & 0x10000) == 0;
    info.Copyright = (header & 0x8) != 0;
    info.Original = (header & 0x4) != 0;
    info.Mode = uint8_t((header >> 6) & 3);
    info.Padding = (header & 0x200) != 0;

    const int row = info.Version == 1 ? info.Layer - 1 : (info.Layer == 1 ? 3 : 4);
    info.BitRate = kBitRates[row][(header >> 12) & 0xF];
    info.Duration = info.BitRate == 0 ? 0 : StreamDuration(info.FileLength, info.BitRate);
    info.FrameLength = ComputeFrameLength(info.Layer, info.Version, info.SampleRate, info.BitRate, info.Padding);
    return IsMPEGAudio(info);
}

uint16_t ComputeFrameLength(uint8_t layer, uint8_t version, int32_t sampleRate, int32_t bitRate, bool padding)
{
    if (sampleRate <= 0)
        return 0;
    const int64_t pad = padding ? 1 : 0;
    if (layer == 1)
        return static_cast<uint16_t>((12000 * int64_t{bitRate} / sampleRate + pad) * 4);
    const int64_t factor = layer == 3 && (version == 2 || version == 3) ? 72000 : 144000;
    return static_cast<uint16_t>(factor * bitRate / sampleRate + pad);
}

std::string CleanTagText(const char* bytes, int length)
{
    if (length <= 0)
        return {};
    const auto* zero = static_cast<const char*>(std::memchr(bytes, 0, size_t(length)));
    std::string text(bytes, zero ? zero : bytes + length); // a zero byte ends the text
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

QTime SecondsToTime(int32_t seconds)
{
    if (seconds < 0 || seconds >= 86400)
        throw std::out_of_range("Invalid time: " + std::to_string(seconds) + " seconds is not a time of day");
    const int hours = seconds / 3600;
    const int minutes = (seconds - 3600 * hours) / 60;
    return QTime(hours, minutes, seconds - 3600 * hours - 60 * minutes);
}

QString GenreName(uint8_t code)
{
    return QString::fromLatin1(code < GenreNames.size() ? GenreNames[code] : "Unknown");
}

void DispatchPendingMessages()
{
    if (const auto& hook = DispatchHook())
        hook();
}

void SetDispatchPendingMessagesHook(std::function<void()> hook)
{
    DispatchHook() = std::move(hook);
}

void TMPEGAudio::Clear()
{
    Info = TMPEGAudioInfo{};
    Info.TagId = "BAD";
    Info.Title = Info.Artist = Info.Album = Info.Comment = "[notag]";
    Info.Year = "    ";
    Info.Genre = 255;
}

void TMPEGAudio::SetFileName(const QString& path)
{
    Info.FullPath = path;
    Load();
}

QTime TMPEGAudio::PlayTime() const
{
    return Info.Duration < 86400 ? SecondsToTime(static_cast<int32_t>(Info.Duration)) : QTime();
}

void TMPEGAudio::Load()
{
    const QString fullPath = QFileInfo(Info.FullPath).absoluteFilePath();
    const QFileInfo name(fullPath);
    Clear();
    rangesRead_.clear();
    Info.FullPath = fullPath;
    if (!name.exists() || name.isDir()) {
        Info.Title = FixedText(QStringLiteral("[not found: ") + name.fileName() + QLatin1Char(']'));
        return;
    }
    FirstFramePos = 0;
    // A pipe or a device may block or never end: only regular files are read.
    BufferedFileReader file;
    if (!name.isFile() || !file.open(fullPath))
        return;

    // Detaches the file however the reading ends; it closes with `file`.
    struct ActiveFile {
        TMPEGAudio& reader;
        BufferedFileReader& file;
        ~ActiveFile()
        {
            reader.rangesRead_ = file.rangesRead();
            reader.file_ = nullptr;
        }
    } active{*this, file};
    file_ = &file;
    ReadFile(file, fullPath);
}

void TMPEGAudio::RestoreFileFacts(const QString& fullPath, int32_t fileDateTime, int64_t fileLength)
{
    Clear();
    Info.FullPath = fullPath;
    Info.FileDateTime = fileDateTime;
    Info.FileLength = fileLength;
}

void TMPEGAudio::ReadFile(BufferedFileReader& file, const QString& fullPath)
{
    const int64_t length = file.file().size();
    if (length <= 5)
        return;
    const int32_t stamp = DosDateTime(file.file().fileTime(QFileDevice::FileModificationTime));
    Info.FileDateTime = stamp;
    Info.FileLength = length;

    for (;;) {
        uint8_t bytes[4];
        if (file.read(bytes, 4) < 4)
            return;
        ScanForHeader(file, BigEndian32(bytes));
        FirstFramePos = file.position() - 4;
        const int64_t room = length - FirstFramePos - Info.FrameLength + 2 * int64_t{Info.ErrorProtection};
        if (IsMPEGAudio() && room > 0) {
            file.seek(FirstFramePos + Info.FrameLength);
            if (file.read(bytes, 4) < 4)
                return; // the first header stands, without Xing header and tag
            if (DecodeFrameHeader(BigEndian32(bytes), Info)) {
                bool tagged = false;
                bool counted = false;
                if (ReadXingHeader(file, counted))
                    tagged = ReadTag(file);
                // A constant bit rate plays the stream's bytes: a leading tag (an ID3v2 block with a
                // cover picture, say) and the trailing ID3 tag don't count. An Info frame counts them.
                if (Info.BitRate > 0 && !counted)
                    Info.Duration = StreamDuration(length - FirstFramePos - (tagged ? kTagSize : 0), Info.BitRate);
                return;
            }
            RestoreFileFacts(fullPath, stamp, length);
            file.seek(FirstFramePos + 1);
        } else {
            RestoreFileFacts(fullPath, stamp, length);
        }
        if (file.position() >= length)
            return;
    }
}

// Steps one byte at a time from the window on until the window decodes to a valid header or the end
// of the file, dispatching messages at every position that is a multiple of 300. Runs of bytes in
// which no sync pattern starts are stepped over at once: their decodes would fail at the sync test
// and change nothing.
void TMPEGAudio::ScanForHeader(BufferedFileReader& file, uint32_t window)
{
    const int64_t length = Info.FileLength;
    int64_t nextDispatch = (file.position() / kDispatchInterval + 1) * kDispatchInterval;
    bool headerFieldsSet = false; // left over from a decode that got past the sync test
    for (;;) {
        const bool sync = (window & kSyncMask) == kSyncMask;
        if (sync || headerFieldsSet) {
            if (DecodeFrameHeader(window, Info))
                return;
            headerFieldsSet = sync;
        }
        const int64_t position = file.position();
        if (position >= length)
            return;
        std::span<const uint8_t> bytes = file.peek();
        if (bytes.empty())
            return; // the file got shorter or can't be read: its end for the scan
        bytes = bytes.first(size_t(std::min<int64_t>(int64_t(bytes.size()), length - position)));

        // A pattern starting in the window's last three bytes, or a reset still due, takes single steps.
        size_t step = 1;
        if (!headerFieldsSet && !HasSyncPattern(window << 8 | bytes[0]))
            step = std::max<size_t>(1, FindSyncPattern(bytes.data(), bytes.size()));
        if (step >= 4) {
            window = BigEndian32(bytes.data() + step - 4);
        } else {
            for (size_t i = 0; i < step; ++i)
                window = window << 8 | bytes[i];
        }

        const int64_t target = position + int64_t(step);
        while (nextDispatch <= target) {
            file.advance(nextDispatch - file.position());
            DispatchPendingMessages();
            nextDispatch += kDispatchInterval;
        }
        file.advance(target - file.position());
    }
}

bool TMPEGAudio::ReadXingHeader(BufferedFileReader& file, bool& counted)
{
    const bool mono = Info.Mode == 3;
    const int64_t offset = Info.Version == 1 ? (mono ? 21 : 36) : (mono ? 13 : 21);
    file.seek(FirstFramePos + offset);
    uint8_t id[4];
    if (file.read(id, 4) < 4)
        return false;
    if (std::memcmp(id, "Info", 4) == 0) {
        counted = ReadInfoFrameDuration(file, offset);
        return true;
    }
    if (std::memcmp(id, "Xing", 4) != 0)
        return true;

    Info.BitRate = -1;
    uint8_t header[116];
    if (file.read(header, sizeof header) < int64_t(sizeof header))
        return false;
    const bool hasFrameCount = (BigEndian32(header) & 1) != 0;
    const uint32_t frameCount = hasFrameCount ? BigEndian32(header + 4) : 0;
    const uint64_t samplesPerFrame = Info.Version == 1 ? 1152 : 576;
    Info.Duration = ClampToDuration(DivideRoundingHalfToEven(samplesPerFrame * frameCount, uint64_t(Info.SampleRate)));
    if (frameCount == 0)
        return false; // no average frame length: the reading ends here, without the tag
    Info.FrameLength = static_cast<uint16_t>(std::min<int64_t>(Info.FileLength / frameCount, 65535));
    return true;
}

// The play time of a constant bit rate stream led by an Info frame: its frames less the encoder's
// delay and padding, in whole seconds played as for the stream's bytes (truncated). The bit rate and
// frame length stay those of the stream's headers.
bool TMPEGAudio::ReadInfoFrameDuration(BufferedFileReader& file, int64_t idOffset)
{
    std::array<uint8_t, 36 + 4 + 116 + 36> frame{};
    file.seek(FirstFramePos);
    const int64_t read = file.read(frame.data(), int64_t(frame.size()));
    const auto count = ReadInfoFrame(std::span(frame).first(size_t(std::max<int64_t>(read, 0))), size_t(idOffset));
    if (!count)
        return false;
    const uint64_t samplesPerFrame = Info.Version == 1 ? 1152 : 576;
    const uint64_t samples = samplesPerFrame * count->frames;
    const uint64_t gaps = uint64_t(count->delay) + count->padding;
    Info.Duration = ClampToDuration((samples > gaps ? samples - gaps : 0) / uint64_t(Info.SampleRate));
    return true;
}

bool TMPEGAudio::ReadTag(BufferedFileReader& file)
{
    if (Info.FileLength <= kTagSize)
        return false;
    file.seek(Info.FileLength - kTagSize);
    char tag[kTagSize];
    if (file.read(tag, kTagSize) < kTagSize)
        return false;
    if (std::memcmp(tag, "TAG", 3) != 0) {
        Info.Title = FixedText(QFileInfo(Info.FullPath).fileName());
        return false;
    }
    Info.TagId = "TAG";
    Info.Title = CleanTagText(tag + 3, 30);
    Info.Artist = CleanTagText(tag + 33, 30);
    Info.Album = CleanTagText(tag + 63, 30);
    Info.Year.assign(tag + 93, 4);
    Info.Comment = CleanTagText(tag + 97, 30);
    Info.Track = static_cast<uint8_t>(tag[126]);
    Info.Genre = static_cast<uint8_t>(tag[127]);
    return true;
}
