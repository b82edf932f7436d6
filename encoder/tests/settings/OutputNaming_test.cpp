#include "settings/OutputNaming.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputNamingTest, FollowsTheMainDialogsRule)
{
    struct Case {
        const char* input;
        const char* conversionDir;
        const char* raw;
        const char* wave;
    };
    const Case cases[] = {
        {"/a/b.wav", "", "/a/b.mp3", "/a/b Layer-3.wav"},
        {"/a/b.WAV", "", "/a/b.mp3", "/a/b Layer-3.WAV"},
        {"/a/b.Wav", "", "/a/b.mp3", "/a/b Layer-3.Wav"},
        {"/a/b.snd", "", "/a/b.snd.mp3", "/a/b.snd Layer-3.wav"},
        {"/a.d/b", "", "/a.d/b.mp3", "/a.d/b Layer-3.wav"},
        {"b.wav", "", "b.mp3", "b Layer-3.wav"},
        {"/a/b.wav", "/out", "/out/b.mp3", "/out/b.wav"},
        {"/a/b.WAV", "/out/", "/out/b.mp3", "/out/b.wav"},
        {"/a/b.c.wav", "/out", "/out/b.c.mp3", "/out/b.c.wav"},
        {"/a.d/b", "/out", "/out/b.mp3", "/out/b.wav"},
    };
    for (const Case& c : cases) {
        const QString input = QString::fromUtf8(c.input);
        const QString dir = QString::fromUtf8(c.conversionDir);
        EXPECT_EQ(DefaultOutputName(input, dir, false), QString::fromUtf8(c.raw))
            << c.input << " in '" << c.conversionDir << "'";
        EXPECT_EQ(DefaultOutputName(input, dir, true), QString::fromUtf8(c.wave))
            << c.input << " in '" << c.conversionDir << "'";
    }
}

} // namespace
