#include "engine/WaveInput.h"

#include "engine/InfoList.h"
#include "engine/StringTable.h"
#include "riff/Chunk.h"
#include "riff/ChunkReader.h"

#include <QFileInfo>

#include <limits>

namespace {

// Something is there, but not a regular file (after links); a missing file is for the open to report.
bool isOtherThanRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

// The input file as the RIFF reader takes it: a search goes forward only (as a stream can) and
// needs no length.
class InputSource final : public riff::Source {
public:
    explicit InputSource(BufferedFile& file)
        : file_(file)
    {
    }
    std::optional<std::size_t> readAt(std::uint64_t offset, void* into, std::size_t size) override
    {
        if (offset > std::uint64_t(std::numeric_limits<std::int64_t>::max()) || !file_.Seek(std::int64_t(offset)))
            return std::nullopt;
        return file_.Read(into, size);
    }
    std::optional<std::uint64_t> length() override { return std::nullopt; }

private:
    BufferedFile& file_;
};

// Standard input is read as it comes, a pipe too, when it is named so.
bool isStandardInput(const QString& path)
{
    return path == QLatin1StringView(StandardInputName);
}

} // namespace

int WaveInput::Open(const QString& path, bool checkOnly)
{
    // A pipe would block the open, a device (endless zeros) the chunk search.
    if (isOtherThanRegularFile(path) && !isStandardInput(path))
        return IdsInputNotRegular;
    if (!m_file.OpenForReading(path))
        return IdsInputNotOpened;
    m_isStream = m_file.IsStream();

    InputSource source(m_file);
    riff::ChunkReader reader(source);
    riff::Chunk riffChunk;
    riff::Chunk subChunk;
    if (!reader.descendForm(riffChunk, riff::fourCC("WAVE")) || !reader.descend(subChunk, riffChunk, riff::fourCC("fmt ")))
        return IdsCorruptInput;
    // A "fmt " shorter than its 16 bytes would take them from whatever follows it.
    if (subChunk.size < 16)
        return IdsCorruptInput;
    std::uint8_t header[WaveFormat::Size] = {};
    const auto read = reader.read(header, 16);
    if (!read || *read < 16)
        return IdsCorruptInput;
    m_format = *PcmFormat::fromBytes(header);
    if (m_format.formatTag != WaveFormatTagPcm)
        return IdsNotPlainPcm;
    if (!reader.ascend(subChunk) || !reader.descend(subChunk, riffChunk, riff::fourCC("data")))
        return IdsCorruptInput;
    // The data's length and place are 32-bit numbers here (an "RF64" file may have more).
    constexpr std::uint64_t Most32 = std::numeric_limits<std::uint32_t>::max();
    if (subChunk.size > Most32 || subChunk.dataOffset > Most32)
        return IdsCorruptInput;
    m_dataLength = static_cast<std::uint32_t>(subChunk.size);
    if (checkOnly)
        return 0;

    m_name = path;
    m_dataOffset = static_cast<std::uint32_t>(subChunk.dataOffset);
    // A stream can't be opened again: it stays open at its data, and its tags, which can lie
    // anywhere in the file, are not looked for.
    m_tags = m_isStream ? TagTexts{} : ReadInfoList(reader, riffChunk);
    if (!m_isStream)
        m_file.Close();
    return 0;
}

int WaveInput::Reopen()
{
    if (m_isStream)
        return m_file.IsOpen() && m_file.Position() == m_dataOffset ? 0 : IdsInputNotOpened;
    if (!m_file.OpenForReading(m_name) || !m_file.Seek(m_dataOffset))
        return IdsInputNotOpened;
    return 0;
}

void WaveInput::Forget()
{
    m_name.clear();
    m_file.Close();
}
