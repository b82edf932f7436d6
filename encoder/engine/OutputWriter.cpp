#include "engine/OutputWriter.h"

#include <QFile>
#include <QtEndian>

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
    refresh_.done();
    if (form_ == OutputForm::Raw)
        return true;
    riff::Chunk fmt;
    riff::Chunk fact;
    std::uint8_t length[4];
    qToLittleEndian(inputDataLength, length);
    return riff_.createForm(riffChunk_, riff::fourCC("WAVE")) && riff_.createChunk(fmt, riff::fourCC("fmt "))
        && riff_.write(format.format.data(), format.format.size()) && riff_.ascend(fmt)
        && riff_.createChunk(fact, riff::fourCC("fact")) && riff_.write(length, sizeof length) && riff_.ascend(fact)
        && riff_.createChunk(dataChunk_, riff::fourCC("data"));
}

bool OutputWriter::WriteData(const std::uint8_t* data, std::size_t size)
{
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

bool OutputWriter::Finish()
{
    return form_ == OutputForm::Raw || (riff_.ascend(dataChunk_) && riff_.ascend(riffChunk_));
}

bool OutputWriter::Close()
{
    return file_.Commit();
}

void OutputWriter::Discard()
{
    file_.Discard();
}
