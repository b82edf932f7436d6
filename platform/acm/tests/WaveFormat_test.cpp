/*
 * Checks that the PCM and Layer-3 wave headers convert to and from their little-endian bytes
 * unchanged, and that parsing refuses input that is short or has a wrong field. sampleFormat()
 * supplies one filled-in Layer-3 header; the tests compare it with a hand-written byte array or
 * spoil a copy of its bytes one field at a time.
 */
#include "acm/WaveFormat.h"

#include <gtest/gtest.h>

namespace {

MpegLayer3Format sampleFormat()
{
    MpegLayer3Format format;
    format.wave = WaveFormat{WaveFormatTagMpegLayer3, 2, 44100, 16000, 1, 0, MpegLayer3Format::ExtraSize};
    format.id = MpegLayer3Format::IdMpeg;
    // Four different bytes make a wrong byte order show: the layout must hold them as 04 03 02 01.
    format.flags = 0x01020304;
    format.blockSize = 417;
    format.framesPerBlock = 1;
    format.codecDelay = 1105;
    return format;
}

TEST(WaveFormatTest, Layer3FormatHasTheThirtyByteLittleEndianLayout)
{
    const std::array<std::uint8_t, 30> expected = {
        0x55, 0x00,             // format tag
        0x02, 0x00,             // channels
        0x44, 0xAC, 0x00, 0x00, // samples per second
        0x80, 0x3E, 0x00, 0x00, // average bytes per second
        0x01, 0x00,             // block alignment
        0x00, 0x00,             // bits per sample
        0x0C, 0x00,             // extra size
        0x01, 0x00,             // identifier
        0x04, 0x03, 0x02, 0x01, // flags
        0xA1, 0x01,             // block size
        0x01, 0x00,             // frames per block
        0x51, 0x04,             // codec delay
    };
    EXPECT_EQ(sampleFormat().toBytes(), expected);
    EXPECT_EQ(MpegLayer3Format::fromBytes(expected), sampleFormat());
}

TEST(WaveFormatTest, PcmHeaderRoundTripsThroughItsEighteenBytes)
{
    const WaveFormat pcm{WaveFormatTagPcm, 1, 22050, 44100, 2, 16, 0};
    const auto bytes = pcm.toBytes();
    EXPECT_EQ(bytes[0], 1);
    // 22050 is 0x5622, so the low byte 0x22 comes first.
    EXPECT_EQ(bytes[4], 0x22);
    EXPECT_EQ(bytes[5], 0x56);
    EXPECT_EQ(bytes[14], 16);
    EXPECT_EQ(WaveFormat::fromBytes(bytes), pcm);
    EXPECT_FALSE(WaveFormat::fromBytes(std::span(bytes).first(17)));
}

TEST(WaveFormatTest, Layer3ParseRefusesOtherTagsSizesAndShortBuffers)
{
    auto bytes = sampleFormat().toBytes();
    EXPECT_FALSE(MpegLayer3Format::fromBytes(std::span(bytes).first(29)));
    bytes[16] = 10; // extra size
    EXPECT_FALSE(MpegLayer3Format::fromBytes(bytes));
    // A fresh copy restores the extra size, so that the tag alone can cause the refusal.
    bytes = sampleFormat().toBytes();
    bytes[0] = 0x50; // the Layer-1/2 tag
    EXPECT_FALSE(MpegLayer3Format::fromBytes(bytes));
}

} // namespace
