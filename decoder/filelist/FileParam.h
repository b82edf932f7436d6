#pragma once
// The record behind one row of the file list, and its conversion states.

#include "reader/Kelpie.h"

#include <QString>
#include <array>
#include <cstdint>

// Conversion states of a file list entry; indexes into StateTexts.
enum : int32_t {
    fsError = 0,
    fsIdle = 1,
    fsConverting = 2,
    fsDone = 3,
    fsAborted = 4,
    fsAbortDeleted = 5,
};
extern const std::array<const char*, 6> StateTexts;

struct TFileParam {
    int32_t Index = 0;
    QString FileName;
    QString FullPath;
    QString WaveFile;
    TMPEGAudioInfo Info;
    uint8_t Status = 0; // 0 readable MPEG audio, 3 not
    int32_t State = fsIdle;
};
