/*
 * Carries the encoded stream of one run into its output file, bare or inside the "data" chunk of a
 * RIFF wave. The calls run Create, WriteHeader, WriteData for each block, Finish, then Close, or
 * Discard to give the result up. Stream bytes go straight to file_, which riff_ writes to as well,
 * so they land in the chunk that WriteHeader left open.
 */
#include "engine/OutputWriter.h"

#include <QFile>
#include <QtEndian>

namespace {
// How long the RIFF sizes may lag behind the stream while a file is written.
constexpr std::chrono::seconds SizesInterval{2};
} // namespace

OutputWriter::OutputWriter(OutputForm form)
    : form_(form)
{
}

bool OutputWriter::Create(const QString& path)
{
    return file_.Open(QFile::encodeName(path).toStdString()) == ReplacingFile::Opened::Yes;
}

bool OutputWriter::WriteHeader(const FormatRecord& format, std::uint32_t inputDataLength)
{
    sizesWritten_ = std::chrono::steady_clock::now();
    if (form_ == OutputForm::Raw)
        return true;
    RiffChunk fmt;
    RiffChunk fact;
    std::uint8_t length[4];
    qToLittleEndian(inputDataLength, length);
    return riff_.CreateRiff(riffChunk_, FourCC("WAVE")) && riff_.CreateChunk(fmt, FourCC("fmt "))
        && riff_.Write(format.format.data(), format.format.size()) && riff_.Ascend(fmt)
        && riff_.CreateChunk(fact, FourCC("fact")) && riff_.Write(length, sizeof length) && riff_.Ascend(fact)
        && riff_.CreateChunk(dataChunk_, FourCC("data"));
}

bool OutputWriter::WriteData(const std::uint8_t* data, std::size_t size)
{
    if (!file_.Write(data, size))
        return false;
    return std::chrono::steady_clock::now() - sizesWritten_ < SizesInterval || WriteSizesSoFar();
}

bool OutputWriter::WriteSizesSoFar()
{
    // Restarted in raw form too, so WriteData waits a full interval before the next flush.
    sizesWritten_ = std::chrono::steady_clock::now();
    // A raw stream has no sizes: what is buffered goes to the file all the same.
    if (form_ == OutputForm::Raw)
        return file_.Flush();
    return riff_.WriteSizeSoFar(dataChunk_) && riff_.WriteSizeSoFar(riffChunk_);
}

bool OutputWriter::Finish()
{
    // The inner chunk goes first: its pad byte has to count in the size of "RIFF".
    return form_ == OutputForm::Raw || (riff_.Ascend(dataChunk_) && riff_.Ascend(riffChunk_));
}

bool OutputWriter::Close()
{
    return file_.Commit();
}

void OutputWriter::Discard()
{
    file_.Discard();
}
