// Finding chunks in RIFF and RF64 files, and what a WAVE file's headers say of it.
#include "riff/ChunkReader.h"
#include "riff/WaveFacts.h"
#include "riff/tests/RiffBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace riffbytes;

namespace {

riff::WaveFacts factsOf(const std::string& bytes)
{
    riff::BytesSource source(bytes);
    return riff::readWaveFacts(source);
}

// A file of `length` bytes that holds `head` and then zeros, for files too large to make.
class SparseSource final : public riff::Source {
public:
    SparseSource(std::string head, std::uint64_t length)
        : head_(std::move(head))
        , length_(length)
    {
    }
    std::optional<std::size_t> readAt(std::uint64_t offset, void* into, std::size_t size) override
    {
        const std::size_t count = offset >= length_ ? 0 : std::size_t(std::min<std::uint64_t>(size, length_ - offset));
        std::memset(into, 0, count);
        if (offset < head_.size())
            std::memcpy(into, head_.data() + offset, std::min<std::uint64_t>(count, head_.size() - offset));
        return count;
    }
    std::optional<std::uint64_t> length() override { return length_; }

private:
    std::string head_;
    std::uint64_t length_;
};

// An "RF64" file's header: its "ds64" chunk with the form's and the data's sizes, the format and the
// head of a "data" chunk whose 32-bit size is 0xffffffff.
std::string rf64Head(std::uint64_t formSize, std::uint64_t dataSize)
{
    const std::string ds64 = le(formSize, 8) + le(dataSize, 8) + le(dataSize / 4, 8) + le(0, 4);
    return "RF64" + le(0xffffffff, 4) + "WAVE" + chunk("ds64", ds64) + chunk("fmt ", pcmFormat(2, 44100)) + "data"
         + le(0xffffffff, 4);
}

TEST(ChunkReader, SearchesStepOverOtherChunksAndTheirPadWithinTheParent)
{
    struct Case {
        const char* what;
        std::string file;
        bool foundFmt;
        bool foundData; // searched on from the end of "fmt "
    };
    const std::string fmt = chunk("fmt ", pcmFormat(1, 8000));
    const std::string data = chunk("data", "abcd");
    const Case cases[] = {
        {"plain", riffWave(fmt + data), true, true},
        {"an odd chunk and its pad first", riffWave(chunk("JUNK", "xyz") + fmt + data), true, true},
        {"another form before it", chunk("RIFF", "AVI junk") + riffWave(fmt + data), true, true},
        {"data before the format", riffWave(data + fmt), true, false},
        {"data past the form's end", riffWave(fmt, 4 + fmt.size()) + data, true, false},
        {"no WAVE form", chunk("RIFF", "AVI " + fmt + data), false, false},
        {"RF64 without its ds64 chunk", "RF64" + le(0xffffffff, 4) + "WAVE" + fmt + data, false, false},
    };
    for (const Case& c : cases) {
        riff::BytesSource source(c.file);
        riff::ChunkReader reader(source);
        riff::Chunk form, found;
        const bool hasFmt = reader.descendForm(form, riff::fourCC("WAVE"))
                         && reader.descend(found, form, riff::fourCC("fmt "));
        EXPECT_EQ(hasFmt, c.foundFmt) << c.what;
        if (!hasFmt)
            continue;
        char body[16];
        EXPECT_EQ(reader.read(body, sizeof body), 16u) << c.what;
        EXPECT_EQ(std::string(body, 16), pcmFormat(1, 8000)) << c.what;
        const bool hasData = reader.ascend(found) && reader.descend(found, form, riff::fourCC("data"));
        EXPECT_EQ(hasData, c.foundData) << c.what;
        if (hasData) {
            EXPECT_EQ(found.size, 4u) << c.what;
            EXPECT_EQ(c.file.substr(found.dataOffset, 4), "abcd") << c.what;
        }
    }
}

TEST(ChunkReader, AnRf64FormTakesItsSizesPast32BitsFromItsDs64Chunk)
{
    constexpr std::uint64_t Data = 5ull << 30; // 5 GiB of samples
    const std::string head = rf64Head(0, Data);
    const std::uint64_t length = head.size() + Data;
    SparseSource source(rf64Head(length - 8, Data), length);
    const riff::WaveFacts facts = riff::readWaveFacts(source);
    EXPECT_TRUE(facts.rf64);
    EXPECT_TRUE(facts.wave());
    EXPECT_EQ(facts.dataSize, Data);
    EXPECT_EQ(facts.dataOffset, head.size());
    EXPECT_EQ(facts.formSize, length - 8);
    EXPECT_TRUE(facts.sizesAgree());

    // Sizes that lag behind the file, as a killed writer leaves them.
    SparseSource lagging(rf64Head(length - 8 - 4096, Data - 4096), length);
    EXPECT_FALSE(riff::readWaveFacts(lagging).sizesAgree());
}

TEST(WaveFacts, TheSizesAgreeOnlyWhenTheChunksTileTheWholeFile)
{
    const std::string fmt = chunk("fmt ", pcmFormat(2, 8000));
    const std::string samples(4000, '\x11');
    const std::string list =
        chunk("LIST", "INFO" + chunk("INAM", std::string("Title\0", 6)) + chunk("IART", std::string("Ann\0", 4)));
    struct Case {
        const char* what;
        std::string file;
        bool wave;
        bool sizesAgree;
    };
    const Case cases[] = {
        {"plain", riffWave(fmt + chunk("data", samples)), true, true},
        {"tags after the samples", riffWave(fmt + chunk("data", samples) + list), true, true},
        {"samples missing at the end", riffWave(fmt + chunk("data", samples)).substr(0, 44 + 3000), true, false},
        {"RIFF size not final", riffWave(fmt + chunk("data", samples), 36), true, false},
        {"data size not final", riffWave(fmt + chunk("data", samples, 0)), true, false},
        {"an odd chunk without its pad byte", riffWave(fmt + chunk("data", samples)) + "LIST" + le(5, 4) + "INFOx",
         true, false},
        {"a format too short", riffWave(chunk("fmt ", "1234") + chunk("data", samples)), false, false},
        {"data before the format", riffWave(chunk("data", samples) + fmt), false, false},
        {"not a wave file", std::string(4044, 'x'), false, false},
    };
    for (const Case& c : cases) {
        const riff::WaveFacts facts = factsOf(c.file);
        EXPECT_EQ(facts.wave(), c.wave) << c.what;
        EXPECT_EQ(facts.sizesAgree(), c.sizesAgree) << c.what;
        EXPECT_EQ(riff::wrongWithWrittenWave(facts, 4000).empty(), c.sizesAgree) << c.what;
    }
    const riff::WaveFacts tagged = factsOf(riffWave(fmt + chunk("data", samples) + list));
    EXPECT_EQ(tagged.channels, 2);
    EXPECT_EQ(tagged.sampleRate, 8000u);
    EXPECT_EQ(tagged.blockAlign, 4);
    ASSERT_EQ(tagged.info.size(), 2u);
    EXPECT_EQ(tagged.info[0].id, riff::fourCC("INAM"));
    EXPECT_EQ(tagged.info[0].text, "Title");
    EXPECT_EQ(tagged.info[1].text, "Ann");
    EXPECT_EQ(riff::wrongWithWrittenWave(factsOf(riffWave(fmt + chunk("data", samples))), 4004),
              "holds 4000 bytes of samples, but 4004 were written");
}

} // namespace
