#include "acm/Layer3InfoFrame.h"

#include "acm/Layer3Frame.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace {

// The Xing-style header: its id, flags, frame count, byte count, a table of contents of 100 bytes
// and a quality value; then the encoder extension of 36 bytes.
constexpr std::size_t XingSize = 120;
constexpr std::size_t ExtensionSize = 36;
constexpr std::uint32_t XingFlags = 0x0F; // all four fields present
constexpr int MaxGapSamples = 4095;       // 12 bits each for delay and padding

std::size_t headerBytes(int rate, int channels)
{
    return 4 + Layer3SideInfoSize(rate, channels) + XingSize + ExtensionSize;
}

// The bit rate of the Info frame: the stream's when its header fits, else the lowest that does.
int frameKbps(int rate, int channels, int kbps)
{
    const std::size_t needed = headerBytes(rate, channels);
    const auto bitrates = Layer3Bitrates(rate);
    if (std::find(bitrates.begin(), bitrates.end(), kbps) == bitrates.end())
        return 0;
    if (Layer3FrameLength(rate, kbps) >= needed)
        return kbps;
    for (const int candidate : bitrates)
        if (Layer3FrameLength(rate, candidate) >= needed)
            return candidate;
    return 0;
}

std::array<std::uint16_t, 256> crcTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

// The extension's byte of the source rate and stereo mode.
std::uint8_t sourceAndMode(int rate, int channels)
{
    const int rateCode = rate <= 32000 ? 0 : rate <= 44100 ? 1 : rate <= 48000 ? 2 : 3;
    const int stereoMode = channels == 1 ? 0 : 3; // mono, joint stereo
    return static_cast<std::uint8_t>(rateCode << 6 | stereoMode << 2);
}

} // namespace

std::uint16_t Layer3Crc16(std::uint16_t crc, const std::uint8_t* bytes, std::size_t size)
{
    static const auto table = crcTable();
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

std::vector<std::uint8_t> Layer3InfoFrame(const Layer3StreamFacts& facts)
{
    const int infoKbps = frameKbps(facts.rate, facts.channels, facts.kbps);
    const auto header = MakeLayer3FrameHeader(facts.rate, infoKbps, facts.channels);
    if (infoKbps == 0 || !header)
        return {};
    std::vector<std::uint8_t> frame(Layer3FrameLength(facts.rate, infoKbps), 0);
    std::copy(header->begin(), header->end(), frame.begin());

    std::uint8_t* xing = frame.data() + 4 + Layer3SideInfoSize(facts.rate, facts.channels);
    const std::uint64_t streamBytes = frame.size() + facts.audioBytes;
    const auto bytes32 = static_cast<std::uint32_t>(std::min<std::uint64_t>(streamBytes, UINT32_MAX));
    std::copy_n("Info", 4, xing);
    qToBigEndian(XingFlags, xing + 4);
    qToBigEndian(facts.frames, xing + 8);
    qToBigEndian(bytes32, xing + 12);
    // Constant bit rate: each percent of the play time lies at that percent of the bytes.
    for (int percent = 0; percent < 100; ++percent)
        xing[16 + percent] = static_cast<std::uint8_t>(percent * 256 / 100);
    qToBigEndian(static_cast<std::uint32_t>(facts.quality), xing + 116);

    std::uint8_t* extension = xing + XingSize;
    std::fill_n(extension, 9, ' ');
    std::copy_n(facts.encoderVersion.data(), std::min<std::size_t>(facts.encoderVersion.size(), 9), extension);
    extension[9] = 1; // revision 0, constant bit rate
    extension[10] = static_cast<std::uint8_t>(std::clamp((facts.lowpassHz + 50) / 100, 0, 255));
    extension[20] = static_cast<std::uint8_t>(std::min(facts.kbps, 255));
    const auto delay = static_cast<std::uint32_t>(std::clamp(facts.encoderDelay, 0, MaxGapSamples));
    const auto padding = static_cast<std::uint32_t>(std::clamp(facts.encoderPadding, 0, MaxGapSamples));
    extension[21] = static_cast<std::uint8_t>(delay >> 4);
    extension[22] = static_cast<std::uint8_t>((delay & 0x0F) << 4 | padding >> 8);
    extension[23] = static_cast<std::uint8_t>(padding & 0xFF);
    extension[24] = sourceAndMode(facts.rate, facts.channels);
    qToBigEndian(bytes32, extension + 28);
    qToBigEndian(facts.audioCrc, extension + 32);
    const auto tagCrc = Layer3Crc16(0, frame.data(), static_cast<std::size_t>(extension + 34 - frame.data()));
    qToBigEndian(tagCrc, extension + 34);
    return frame;
}
