// Fuzz target: a file read as the file list reads an added file (frame headers, Xing header, tag),
// then the lines of its MP3 information panel.

#include "filelist/FileEntryReader.h"
#include "filelist/MpegInfoText.h"
#include "reader/Kelpie.h"

#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzzing::WriteInput(QStringLiteral("input.mp3"), {data, size});
    TMPEGAudio reader;
    const TFileParam entry = ReadFileEntry(reader, path);
    const TMPEGAudioInfo& info = entry.Info;

    FUZZ_CHECK(reader.FirstFramePos >= 0 && reader.FirstFramePos <= std::int64_t(size));
    FUZZ_CHECK(info.FileLength == (size > 5 ? std::int64_t(size) : 0));
    for (const std::string* text : {&info.Title, &info.Artist, &info.Album, &info.Comment})
        FUZZ_CHECK(text->size() <= 30);
    FUZZ_CHECK(info.Year.size() == 4);
    FUZZ_CHECK(info.Version < 4 && info.Layer < 4 && info.Mode < 4);

    const QStringList lines = MpegInfoLines(entry);
    FUZZ_CHECK(lines.size() == (entry.Status == 0 ? 16 : 17));
    if (reader.IsMPEGAudio())
        FUZZ_CHECK(reader.PlayTime().isValid() == (info.Duration < 86400));
    return 0;
}
