// Options by the usual rules: anywhere among the names, "--" ends them, unknown ones are named as typed.
#include "console/OptionParser.h"

#include <gtest/gtest.h>

namespace {

console::OptionParser MakeParser()
{
    console::OptionParser parser;
    parser.addFlag("quiet", 'q');
    parser.addFlag("null", '0');
    parser.addFlag("overwrite");
    parser.addValue("jobs", 'j');
    parser.addValue("output");
    return parser;
}

TEST(OptionParser, OptionsAndNamesInAnyOrder)
{
    struct Case {
        QStringList words;
        QStringList names;
        QStringList jobs;
        QString output;
        bool quiet;
        bool null;
    };
    const Case cases[] = {
        {{"--jobs", "8", "a.wav", "b.wav"}, {"a.wav", "b.wav"}, {"8"}, {}, false, false},
        {{"a.wav", "--jobs=8", "b.wav", "-q"}, {"a.wav", "b.wav"}, {"8"}, {}, true, false},
        {{"-j4", "a", "-j", "5"}, {"a"}, {"4", "5"}, {}, false, false},
        {{"-q0", "x"}, {"x"}, {}, {}, true, true},
        {{"-0qj3"}, {}, {"3"}, {}, true, true},
        // A value is taken whatever it looks like; "-" alone is a name.
        {{"--output", "-", "-"}, {"-"}, {}, "-", false, false},
        {{"--output", "--jobs", "a"}, {"a"}, {}, "--jobs", false, false},
        {{"--output=", "a"}, {"a"}, {}, "", false, false},
        // After "--" every word is a name, dashes and all.
        {{"-q", "--", "-w.wav", "--raw", "--", "-"}, {"-w.wav", "--raw", "--", "-"}, {}, {}, true, false},
    };
    for (const Case& c : cases) {
        console::OptionParser parser = MakeParser();
        ASSERT_TRUE(parser.parse(c.words)) << c.words.join(' ').toStdString() << ": " << parser.error().toStdString();
        EXPECT_EQ(parser.names(), c.names) << c.words.join(' ').toStdString();
        EXPECT_EQ(parser.values("jobs"), c.jobs) << c.words.join(' ').toStdString();
        EXPECT_EQ(parser.value("output"), c.output) << c.words.join(' ').toStdString();
        EXPECT_EQ(parser.isSet("output"), c.words.join(' ').contains("--output"));
        EXPECT_EQ(parser.isSet("quiet"), c.quiet) << c.words.join(' ').toStdString();
        EXPECT_EQ(parser.isSet("null"), c.null) << c.words.join(' ').toStdString();
    }
}

TEST(OptionParser, BadUsageNamesTheWordAsTyped)
{
    const std::pair<QStringList, QString> cases[] = {
        {{"a.mp3", "-dash.mp3"}, "Unknown option '-dash.mp3'."},
        {{"--frobnicate", "a"}, "Unknown option '--frobnicate'."},
        {{"--frob=1"}, "Unknown option '--frob'."},
        {{"-qx"}, "Unknown option '-qx'."},
        {{"--overwrite=yes"}, "--overwrite takes no value."},
        {{"a", "--jobs"}, "--jobs needs a value."},
        {{"-j"}, "-j needs a value."},
        {{"--quie"}, "Unknown option '--quie'."},
    };
    for (const auto& [words, error] : cases) {
        console::OptionParser parser = MakeParser();
        EXPECT_FALSE(parser.parse(words)) << words.join(' ').toStdString();
        EXPECT_EQ(parser.error(), error) << words.join(' ').toStdString();
    }
}

} // namespace
