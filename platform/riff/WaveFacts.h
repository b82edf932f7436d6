#pragma once
// What a WAVE file ("RIFF" or "RF64" of form "WAVE") says of itself in its chunk headers: its
// format, where its samples are and how many, whether its sizes agree with the file, its "INFO"
// texts. The samples are never read.

#include "riff/InfoList.h"
#include "riff/Source.h"

#include <cstdint>
#include <string>
#include <vector>

namespace riff {

struct WaveFacts {
    bool form = false;    // a "RIFF" or "RF64" form of type "WAVE" starts the file
    bool rf64 = false;    // its sizes past 32 bits are in its "ds64" chunk
    bool hasFormat = false;        // a "fmt " chunk was found
    bool formatBeforeData = false; // the first came before the first "data" chunk
    bool hasData = false;          // a "data" chunk was found
    std::uint64_t fileLength = 0;
    std::uint64_t formSize = 0; // as stated

    std::vector<unsigned char> format; // the first "fmt " chunk's contents, at most 64 bytes of them
    int formatTag = 0;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    int blockAlign = 0;
    int bits = 0;

    std::uint64_t dataOffset = 0;      // where the samples start
    std::uint64_t dataSize = 0;        // as stated
    std::uint64_t dataBytesInFile = 0; // of those, what the file holds
    // Stepping from chunk to chunk by their stated sizes ends exactly at the end of the file.
    bool tiled = false;
    InfoTexts info; // of the first whole "LIST" chunk of form "INFO"

    // A format of its 16 bytes at least, then samples.
    bool wave() const { return form && formatBeforeData && format.size() >= 16 && hasData; }
    // The stated sizes are those of the file.
    bool sizesAgree() const
    {
        return wave() && formSize == fileLength - 8 && dataSize == dataBytesInFile && tiled;
    }
};

WaveFacts readWaveFacts(Source& source);

// What is wrong with a file a writer has just written with `dataBytes` bytes of samples, as a
// sentence part ("does not hold ..."); empty when nothing is.
std::string wrongWithWrittenWave(const WaveFacts& facts, std::uint64_t dataBytes);

} // namespace riff
