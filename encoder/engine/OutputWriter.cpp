#include "engine/OutputWriter.h"

#include <QtEndian>

OutputWriter::OutputWriter(OutputForm form)
    : form_(form)
{
}

bool OutputWriter::Create(const QString& path)
{
    return file_.Create(path);
}

bool OutputWriter::WriteHeader(const FormatRecord& format, std::uint32_t inputDataLength)
{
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
    return file_.Write(data, size) == size;
}

bool OutputWriter::Finish()
{
    return form_ == OutputForm::Raw || (riff_.Ascend(dataChunk_) && riff_.Ascend(riffChunk_));
}

bool OutputWriter::Close()
{
    return file_.Close();
}
