#include "engine/OutputWriter.h"

#include "engine/Id3v2Tag.h"
#include "engine/InfoList.h"

#include <QFile>
#include <QtEndian>

namespace {
// How long the RIFF sizes may lag behind the stream while a file is written.
constexpr std::chrono::seconds SizesInterval{2};
} // namespace

OutputWriter::OutputWriter(OutputForm form, TagTexts tags)
    : form_(form)
    , tags_(std::move(tags))
{
}

bool OutputWriter::Create(const QString& path)
{
    return file_.Open(QFile::encodeName(path).toStdString()) == ReplacingFile::Opened::Yes;
}

bool OutputWriter::WriteHeader(const FormatRecord& format, std::uint32_t sampleFrames,
                               const std::vector<std::uint8_t>& infoFrame)
{
    sizesWritten_ = std::chrono::steady_clock::now();
    if (form_ == OutputForm::RiffWave)
        return WriteRiffHeader(format, sampleFrames);
    const QByteArray tag = Id3v2Tag(tags_);
    leadIn_.assign(tag.begin(), tag.end());
    // The Info frame is filled in at the end: an output that can't be gone back to (a pipe) goes
    // without one rather than with wrong counts.
    if (!file_.Seekable())
        return true;
    infoFrameAt_ = leadIn_.size();
    infoFrameSize_ = infoFrame.size();
    leadIn_.insert(leadIn_.end(), infoFrame.begin(), infoFrame.end());
    return true;
}

bool OutputWriter::WriteRiffHeader(const FormatRecord& format, std::uint32_t sampleFrames)
{
    RiffChunk fmt;
    const std::uint8_t count[4] = {};
    return riff_.CreateRiff(riffChunk_, FourCC("WAVE")) && riff_.CreateChunk(fmt, FourCC("fmt "))
        && riff_.Write(format.format.data(), format.format.size()) && riff_.Ascend(fmt)
        && riff_.CreateChunk(factChunk_, FourCC("fact")) && riff_.Write(count, sizeof count) && riff_.Ascend(factChunk_)
        && WriteFactCount(sampleFrames) && riff_.CreateChunk(dataChunk_, FourCC("data"));
}

bool OutputWriter::WriteFactCount(std::uint32_t sampleFrames)
{
    std::uint8_t count[4];
    qToLittleEndian(sampleFrames, count);
    return file_.WriteAt(static_cast<std::uint64_t>(factChunk_.dataOffset), count, sizeof count);
}

bool OutputWriter::WriteInfoList()
{
    const QByteArray list = InfoListChunk(tags_);
    return riff_.Write(list.constData(), static_cast<std::size_t>(list.size()));
}

bool OutputWriter::WriteData(const std::uint8_t* data, std::size_t size)
{
    if (form_ == OutputForm::Raw && file_.Size() == 0 && !file_.Write(leadIn_.data(), leadIn_.size()))
        return false;
    if (!file_.Write(data, size))
        return false;
    return std::chrono::steady_clock::now() - sizesWritten_ < SizesInterval || WriteSizesSoFar();
}

bool OutputWriter::WriteSizesSoFar()
{
    sizesWritten_ = std::chrono::steady_clock::now();
    // A raw stream has no sizes: what is buffered goes to the file all the same.
    if (form_ == OutputForm::Raw)
        return file_.Flush();
    return riff_.WriteSizeSoFar(dataChunk_) && riff_.WriteSizeSoFar(riffChunk_);
}

bool OutputWriter::Finish(std::uint32_t sampleFrames, const std::vector<std::uint8_t>& infoFrame)
{
    if (form_ == OutputForm::Raw)
        return infoFrameSize_ == 0 || file_.Size() == 0
            || (infoFrame.size() == infoFrameSize_ && file_.WriteAt(infoFrameAt_, infoFrame.data(), infoFrame.size()));
    return WriteFactCount(sampleFrames) && riff_.Ascend(dataChunk_) && WriteInfoList() && riff_.Ascend(riffChunk_);
}

bool OutputWriter::Close()
{
    return file_.Commit();
}

void OutputWriter::Discard()
{
    file_.Discard();
}
