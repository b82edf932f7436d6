/*
 * Writes and reads both format structs field by field at fixed offsets, so neither struct padding
 * nor the machine's byte order gets into the bytes. The Layer-3 functions build on the plain
 * header: it fills bytes 0 to 17, and the Layer-3 fields follow in bytes 18 to 29.
 */
#include "acm/WaveFormat.h"

#include <QtEndian>

std::array<std::uint8_t, WaveFormat::Size> WaveFormat::toBytes() const
{
    std::array<std::uint8_t, Size> bytes{};
    store(bytes);
    return bytes;
}

void WaveFormat::store(std::span<std::uint8_t, Size> out) const
{
    qToLittleEndian(formatTag, out.data());
    qToLittleEndian(channels, out.data() + 2);
    qToLittleEndian(samplesPerSec, out.data() + 4);
    qToLittleEndian(avgBytesPerSec, out.data() + 8);
    qToLittleEndian(blockAlign, out.data() + 12);
    qToLittleEndian(bitsPerSample, out.data() + 14);
    qToLittleEndian(extraSize, out.data() + 16);
}

std::optional<WaveFormat> WaveFormat::fromBytes(std::span<const std::uint8_t> bytes)
{
    // Only the length is checked; the tag and the extra size are taken as they stand, and bytes
    // behind the header are ignored.
    if (bytes.size() < Size)
        return std::nullopt;
    const std::uint8_t* p = bytes.data();
    WaveFormat format;
    format.formatTag = qFromLittleEndian<std::uint16_t>(p);
    format.channels = qFromLittleEndian<std::uint16_t>(p + 2);
    format.samplesPerSec = qFromLittleEndian<std::uint32_t>(p + 4);
    format.avgBytesPerSec = qFromLittleEndian<std::uint32_t>(p + 8);
    format.blockAlign = qFromLittleEndian<std::uint16_t>(p + 12);
    format.bitsPerSample = qFromLittleEndian<std::uint16_t>(p + 14);
    format.extraSize = qFromLittleEndian<std::uint16_t>(p + 16);
    return format;
}

std::array<std::uint8_t, MpegLayer3Format::Size> MpegLayer3Format::toBytes() const
{
    std::array<std::uint8_t, Size> bytes{};
    wave.store(std::span<std::uint8_t, WaveFormat::Size>(bytes.data(), WaveFormat::Size));
    // Offsets from here count from byte 18: `flags` takes four bytes at 2, so `blockSize` follows
    // at 6, which is byte 24 of the whole.
    std::uint8_t* p = bytes.data() + WaveFormat::Size;
    qToLittleEndian(id, p);
    qToLittleEndian(flags, p + 2);
    qToLittleEndian(blockSize, p + 6);
    qToLittleEndian(framesPerBlock, p + 8);
    qToLittleEndian(codecDelay, p + 10);
    return bytes;
}

std::optional<MpegLayer3Format> MpegLayer3Format::fromBytes(std::span<const std::uint8_t> bytes)
{
    const auto wave = WaveFormat::fromBytes(bytes);
    // A longer buffer passes, but the extra size must be exactly 12. `id`, `flags` and the other
    // Layer-3 fields are not checked.
    if (!wave || bytes.size() < Size || wave->formatTag != WaveFormatTagMpegLayer3 || wave->extraSize != ExtraSize)
        return std::nullopt;
    const std::uint8_t* p = bytes.data() + WaveFormat::Size;
    MpegLayer3Format format;
    format.wave = *wave;
    format.id = qFromLittleEndian<std::uint16_t>(p);
    format.flags = qFromLittleEndian<std::uint32_t>(p + 2);
    format.blockSize = qFromLittleEndian<std::uint16_t>(p + 6);
    format.framesPerBlock = qFromLittleEndian<std::uint16_t>(p + 8);
    format.codecDelay = qFromLittleEndian<std::uint16_t>(p + 10);
    return format;
}
