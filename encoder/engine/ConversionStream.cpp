#include "engine/ConversionStream.h"

#include <cstring>

ConversionStream::~ConversionStream()
{
    // The header has to be unprepared while the stream is still open.
    if (header_.status & ACMSTREAMHEADER_STATUSF_PREPARED)
        acmStreamUnprepareHeader(stream_, header_);
    if (stream_)
        acmStreamClose(stream_);
}

bool ConversionStream::Open(const PcmFormat& source, const FormatRecord& format)
{
    const auto pcm = source.toBytes();
    std::uint32_t destinationSize = 0;
    if (acmStreamOpen(stream_, pcm, format.format, ACM_STREAMOPENF_NONREALTIME) != AcmResult::Ok
        || acmStreamSize(stream_, SourceBlockSize, destinationSize, ACM_STREAMSIZEF_SOURCE) != AcmResult::Ok)
        return false;
    source_.assign(SourceBlockSize, 0);
    destination_.assign(destinationSize, 0);
    // The prepared header keeps these pointers, so neither vector may be resized afterwards.
    header_.source = source_.data();
    header_.sourceLength = SourceBlockSize;
    header_.destination = destination_.data();
    header_.destinationLength = destinationSize;
    return acmStreamPrepareHeader(stream_, header_) == AcmResult::Ok;
}

std::optional<std::uint32_t> ConversionStream::Fill(DataReader& data)
{
    const std::uint32_t used = std::min(header_.sourceLengthUsed, pending_);
    pending_ -= used;
    std::memmove(source_.data(), source_.data() + used, pending_);
    header_.sourceLengthUsed = 0;
    const auto n = data.Read(source_.data() + pending_, SourceBlockSize - pending_);
    if (n)
        pending_ += *n;
    return n;
}

bool ConversionStream::Convert(bool end)
{
    header_.sourceLength = pending_;
    const std::uint32_t flags = end ? ACM_STREAMCONVERTF_END : ACM_STREAMCONVERTF_BLOCKALIGN;
    return acmStreamConvert(stream_, header_, flags) == AcmResult::Ok;
}

std::optional<AcmStreamTally> ConversionStream::Tally() const
{
    AcmStreamTally tally;
    if (acmStreamTally(stream_, tally) != AcmResult::Ok)
        return std::nullopt;
    return tally;
}
