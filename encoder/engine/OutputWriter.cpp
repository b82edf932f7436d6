#include "engine/OutputWriter.h"

#include "engine/Id3v2Tag.h"
#include "engine/InfoList.h"

#include <QFile>
#include <QtEndian>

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
    refresh_.done();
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
    riff::Chunk fmt;
    const std::uint8_t count[4] = {};
    return riff_.createForm(riffChunk_, riff::fourCC("WAVE")) && riff_.createChunk(fmt, riff::fourCC("fmt "))
        && riff_.write(format.format.data(), format.format.size()) && riff_.ascend(fmt)
        && riff_.createChunk(factChunk_, riff::fourCC("fact")) && riff_.write(count, sizeof count)
        && riff_.ascend(factChunk_) && WriteFactCount(sampleFrames) && riff_.createChunk(dataChunk_, riff::fourCC("data"));
}

bool OutputWriter::WriteFactCount(std::uint32_t sampleFrames)
{
    std::uint8_t count[4];
    qToLittleEndian(sampleFrames, count);
    return file_.WriteAt(factChunk_.dataOffset, count, sizeof count);
}

bool OutputWriter::WriteInfoList()
{
    const QByteArray list = InfoListChunk(tags_);
    return riff_.write(list.constData(), static_cast<std::size_t>(list.size()));
}

bool OutputWriter::WriteData(const std::uint8_t* data, std::size_t size)
{
    if (form_ == OutputForm::Raw && file_.Size() == 0 && !file_.Write(leadIn_.data(), leadIn_.size()))
        return false;
    const bool written = form_ == OutputForm::Raw ? file_.Write(data, size) : riff_.write(data, size);
    return written && (!refresh_.due() || WriteSizesSoFar());
}

bool OutputWriter::WriteSizesSoFar()
{
    refresh_.done();
    // A raw stream has no sizes: what is buffered goes to the file all the same.
    if (form_ == OutputForm::Raw)
        return file_.Flush();
    return riff_.writeSizeSoFar(dataChunk_) && riff_.writeSizeSoFar(riffChunk_);
}

bool OutputWriter::Finish(std::uint32_t sampleFrames, const std::vector<std::uint8_t>& infoFrame)
{
    if (form_ == OutputForm::Raw)
        return infoFrameSize_ == 0 || file_.Size() == 0
            || (infoFrame.size() == infoFrameSize_ && file_.WriteAt(infoFrameAt_, infoFrame.data(), infoFrame.size()));
    return WriteFactCount(sampleFrames) && riff_.ascend(dataChunk_) && WriteInfoList() && riff_.ascend(riffChunk_);
}

bool OutputWriter::Close()
{
    return file_.Commit();
}

void OutputWriter::Discard()
{
    file_.Discard();
}
