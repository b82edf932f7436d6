#pragma once
// The wave input: a PCM WAVE file, or standard input also from a pipe, opened and checked; its
// name, format, the place and length of its "data" chunk and the texts of its "INFO" list. Failures
// come back as the string-table message that tells them (StringTable.h); it shows nothing. Between
// an open and a run the file is closed, except a stream, which can be read only once: it stays open
// at its data.

#include "engine/BufferedFile.h"
#include "engine/PcmFormat.h"
#include "engine/TagTexts.h"

#include <QString>

#include <cstdint>

// The name under which the input is standard input, also from a pipe.
inline constexpr char StandardInputName[] = "/dev/stdin";

class WaveInput {
public:
    // 0 once `path` is a plain PCM wave file, else the message of what is wrong with it. A check
    // keeps the file open, and remembers neither its name nor its data's place nor its texts.
    [[nodiscard]] int Open(const QString& path, bool checkOnly);
    // The input opened again at its first data byte (a stream: still open there); 0, or the
    // message that it could not be. Only after an open that was no check.
    [[nodiscard]] int Reopen();
    // No input any more: its name goes and its file closes.
    void Forget();
    // The open file, for a run that reads it from here on; the input then has none open.
    BufferedFile TakeFile() { return std::move(m_file); }

    const QString& Name() const { return m_name; }
    const PcmFormat& Format() const { return m_format; }
    std::uint32_t DataLength() const { return m_dataLength; }
    std::uint32_t DataOffset() const { return m_dataOffset; }
    // Standard input on a pipe: read once, to its end, whatever its sizes say.
    bool IsStream() const { return m_isStream; }
    // None for a stream.
    const TagTexts& Tags() const { return m_tags; }

private:
    BufferedFile m_file;
    QString m_name;
    PcmFormat m_format;
    std::uint32_t m_dataLength = 0;
    std::uint32_t m_dataOffset = 0;
    bool m_isStream = false;
    TagTexts m_tags;
};
