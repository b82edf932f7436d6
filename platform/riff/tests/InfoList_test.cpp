// The texts of a "LIST" chunk of form "INFO" as the reader hands them, and where the first such list
// of a form lies.
#include "riff/ChunkReader.h"
#include "riff/InfoList.h"
#include "riff/tests/RiffBytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace riffbytes;

namespace {

struct Taken {
    std::string id;
    std::string text;
    bool cut;
    bool operator==(const Taken&) const = default;
    friend void PrintTo(const Taken& taken, std::ostream* out)
    {
        *out << taken.id << " \"" << taken.text << "\"" << (taken.cut ? " cut" : "");
    }
};

// The texts of the list that `bytes` (a "LIST" chunk at offset 0) holds, each cut at 8 bytes;
// nothing when the reader refuses the list.
std::optional<std::vector<Taken>> textsOf(const std::string& bytes)
{
    riff::BytesSource source(bytes);
    riff::ChunkReader reader(source);
    const riff::Chunk file{0, bytes.size(), 0, 0};
    riff::Chunk list;
    if (!reader.next(list, file))
        return std::nullopt;
    std::vector<Taken> taken;
    const bool read = riff::forEachInfoText(reader, list, 8, [&](riff::InfoText&& info) {
        taken.push_back({riff::fourCCText(info.id), info.text, info.cut});
    });
    return read ? std::optional(taken) : std::nullopt;
}

TEST(InfoList, EachTextAsTheReaderHandsIt)
{
    const std::string pastEnd = "INFO" + chunk("INAM", "Title") + "IART" + le(400, 4) + "Artist";
    struct Case {
        const char* what;
        std::string list;
        std::optional<std::vector<Taken>> expected;
    };
    const Case cases[] = {
        {"whole texts, up to their zero byte",
         chunk("LIST", "INFO" + chunk("INAM", std::string("Title\0", 6)) + chunk("IART", "Ann")),
         std::vector<Taken>{{"INAM", "Title", false}, {"IART", "Ann", false}}},
        {"a text longer than the reader takes", chunk("LIST", "INFO" + chunk("ICMT", "0123456789")),
         std::vector<Taken>{{"ICMT", "01234567", true}}},
        {"a long text whose zero byte comes first", chunk("LIST", "INFO" + chunk("ICMT", std::string("abc\0defghij", 11))),
         std::vector<Taken>{{"ICMT", "abc", false}}},
        {"a text that runs past its list ends them", chunk("LIST", pastEnd),
         std::vector<Taken>{{"INAM", "Title", false}}},
        {"an empty list", chunk("LIST", "INFO"), std::vector<Taken>{}},
        {"a list of another form", chunk("LIST", "adtl" + chunk("labl", "x")), std::nullopt},
        {"a list too short for its form type", chunk("LIST", "IN"), std::nullopt},
        {"another chunk", chunk("JUNK", "INFO" + chunk("INAM", "x")), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textsOf(c.list), c.expected) << c.what;
}

TEST(InfoList, TheFirstInfoListOfAFormWhereverItLies)
{
    const std::string fmt = chunk("fmt ", pcmFormat(2, 8000));
    const std::string data = chunk("data", std::string(40, '\0'));
    const std::string info = chunk("LIST", "INFO" + chunk("INAM", "Title"));
    const std::string other = chunk("LIST", "adtl" + chunk("labl", "x"));
    struct Case {
        const char* what;
        std::string file;
        bool found;
    };
    const Case cases[] = {
        {"before the samples", riffWave(fmt + info + data), true},
        {"after the samples and another list", riffWave(fmt + data + other + info), true},
        {"none", riffWave(fmt + other + data), false},
        {"past the form's end", riffWave(fmt + data, 4 + fmt.size() + data.size()) + info, false},
    };
    for (const Case& c : cases) {
        riff::BytesSource source(c.file);
        riff::ChunkReader reader(source);
        riff::Chunk form;
        ASSERT_TRUE(reader.descendForm(form, riff::fourCC("WAVE"))) << c.what;
        const auto list = riff::findInfoList(reader, form);
        ASSERT_EQ(list.has_value(), c.found) << c.what;
        if (!list)
            continue;
        EXPECT_EQ(list->dataOffset, c.file.find("INFOINAM")) << c.what;
        const auto texts = riff::readInfoList(reader, *list);
        ASSERT_TRUE(texts) << c.what;
        ASSERT_EQ(texts->size(), 1u) << c.what;
        EXPECT_EQ(texts->front().text, "Title") << c.what;
    }
}

} // namespace
