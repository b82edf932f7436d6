// Arguments whose bytes Qt's decoding can't give back are found, and only those.
#include "console/ArgumentNames.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ArgumentNames, OnlyArgumentsThatAreNotValidInTheSystemsEncodingAreUndecodable)
{
    // The bytes C3 A9 are valid UTF-8 and survive the round trip; a lone E9 and the pair FF FE are
    // not and don't. Plain names and options must stay unreported.
    const char* const argv[] = {"program",  "plain.mp3", "caf\xc3\xa9.mp3", "caf\xe9.mp3", "--output",
                                "\xff\xfe", nullptr};
    // The count of 6 leaves out the closing nullptr, as main's argc does.
    const QStringList undecodable = console::UndecodableArguments(6, argv);
    ASSERT_EQ(undecodable.size(), 2);
    EXPECT_EQ(undecodable[0], QFile::decodeName("caf\xe9.mp3"));
    EXPECT_NE(QFile::encodeName(undecodable[0]), QByteArray("caf\xe9.mp3")) << "the text names another file";
    EXPECT_EQ(undecodable[1], QFile::decodeName("\xff\xfe"));
    EXPECT_TRUE(console::UndecodableNameMessage(undecodable[0]).contains(u"not valid in the system's encoding"));
}

} // namespace
