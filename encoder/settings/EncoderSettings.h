#pragma once
// The encoder's stored settings, under "Software\Quenby\<program>\Settings" of the current user,
// where <program> is the executable's name without its extension.

#include <QString>

struct EncoderSettings {
    QString conversionDir; // "Conversion Dir", empty when none is set
    int writeWaves = 1;    // "Write WAVs": 1 a RIFF wave file with Layer-3 data, 0 a raw stream
    int ringTheBell = 1;   // "Ring The Bell"

    static EncoderSettings Load(const QString& programName);
    // "Conversion Dir" only when it is set, so it can't be cleared through the program.
    void Save(const QString& programName) const;
};

// The running executable's name without its extension.
QString ProgramName();
