#pragma once
// MPEG audio header and ID3 version 1 tag reader: finds the first frame header confirmed by a second
// one a frame later, decodes it, reads a Xing or Info header and the tag. Plain C++ over Qt Core.

#include "reader/BufferedFileReader.h"

#include <QString>
#include <QTime>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Tag texts are the bytes as read (shown as ISO-8859-1); each keeps at most its field's capacity.
struct TMPEGAudioInfo {
    std::string TagId;   // "TAG" or "BAD", 3 characters
    std::string Title;   // at most 30
    std::string Artist;  // at most 30
    std::string Album;   // at most 30
    std::string Year;    // 4 bytes exactly as stored
    std::string Comment; // at most 30
    uint8_t Genre = 0;
    uint8_t Track = 0;
    uint32_t Duration = 0; // whole seconds; computed in 64 bits
    int64_t FileLength = 0;
    uint8_t Version = 0; // 0 unknown, 1 MPEG 1.0, 2 MPEG 2.0, 3 MPEG 2.5
    uint8_t Layer = 0;   // 0 unknown, 1..3 Layer I..III
    int32_t SampleRate = 0;
    int32_t BitRate = 0; // kbit/s; 0 unknown or free format; -1 variable (Xing)
    uint8_t Mode = 0;    // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    bool Copyright = false;
    bool Original = false;
    bool ErrorProtection = false;
    bool Padding = false;
    uint16_t FrameLength = 0; // a Xing average above 65,535 is held as 65,535
    QString FullPath;         // the whole path
    int32_t FileDateTime = 0; // packed DOS date and time of the last write
};

extern const std::array<const char*, 4> MPEGVersionNames;
extern const std::array<const char*, 4> MPEGLayerNames;
extern const std::array<const char*, 4> ChannelModeNames;
extern const std::array<const char*, 126> GenreNames;

bool IsMPEGAudio(const TMPEGAudioInfo& info);
bool DecodeFrameHeader(uint32_t header, TMPEGAudioInfo& info);
uint16_t ComputeFrameLength(uint8_t layer, uint8_t version, int32_t sampleRate, int32_t bitRate, bool padding);
std::string CleanTagText(const char* bytes, int length);
// Time of day for 0 to 86,399 seconds; throws std::out_of_range beyond.
QTime SecondsToTime(int32_t seconds);
QString GenreName(uint8_t code);

// Lets the application process pending events during a long scan: called whenever the scan's file
// position reaches a multiple of 300. Brisko installs a hook that lets Qt process them; unset,
// nothing happens.
void DispatchPendingMessages();
void SetDispatchPendingMessagesHook(std::function<void()> hook);

class TMPEGAudio {
public:
    TMPEGAudio() = default;

    void Clear();
    void SetFileName(const QString& path); // stores the path and reads the file at once
    void Load();
    bool IsMPEGAudio() const { return ::IsMPEGAudio(Info); }
    // Time of day of Info.Duration; a null QTime for a play time of a day or more, which callers
    // format from Info.Duration.
    QTime PlayTime() const;

    // During a Load (for example inside the dispatch hook): the position in the file being read.
    int64_t FilePosition() const { return file_ ? file_->position() : 0; }
    // The byte ranges the last Load fetched from its file.
    const std::vector<FileByteRange>& LastRangesRead() const { return rangesRead_; }

    TMPEGAudioInfo Info;
    int64_t FirstFramePos = 0;

private:
    void ReadFile(BufferedFileReader& file, const QString& fullPath);
    void RestoreFileFacts(const QString& fullPath, int32_t fileDateTime, int64_t fileLength);
    void ScanForHeader(BufferedFileReader& file, uint32_t window);
    // `counted`: an Info frame gave the play time.
    bool ReadXingHeader(BufferedFileReader& file, bool& counted);
    bool ReadInfoFrameDuration(BufferedFileReader& file, int64_t idOffset);
    bool ReadTag(BufferedFileReader& file); // true when the file ends in an ID3 tag

    BufferedFileReader* file_ = nullptr; // the file of the Load under way, not owned
    std::vector<FileByteRange> rangesRead_;
};
