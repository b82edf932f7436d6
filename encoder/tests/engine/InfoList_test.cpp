// The tag texts of a wave input's "INFO" list as the engine reads them, and the list written back.
#include "engine/InfoList.h"
#include "engine/Layer3Encoder.h"
#include "testing/WaveCheck.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The body of a "LIST" chunk: its form type, then each sub-chunk as given (with its pad byte).
QByteArray listBody(const QByteArray& type, const std::vector<Chunk>& chunks)
{
    const QByteArray file = riffFile(type, chunks);
    return file.mid(8);
}

struct InfoCase {
    const char* what;
    std::vector<Chunk> chunks; // of the wave file, around "fmt " and "data"
    TagTexts expected;
};

TEST(InfoList, TheInputsTextsAsTheEngineReadsThem)
{
    const QByteArray fmt = pcmFmt(44100, 2, 16);
    const QByteArray data(4000, '\0');
    // 140,001 bytes: the cut at MaxInfoTextBytes falls inside an "ä".
    const QByteArray longText = "a" + QString(70000, QChar(0xE4)).toUtf8();
    const QString fiveThousand(5000, QLatin1Char('x'));
    // A text whose size runs past the end of its list: it and what follows are not taken.
    QByteArray pastEnd = listBody("INFO", {{"INAM", "Title"}, {"IART", "Artist"}});
    qToLittleEndian<std::uint32_t>(400, pastEnd.data() + 4 + 14 + 4);

    TagTexts all;
    all.title = QStringLiteral("Zwölf Bäume");
    all.artist = QStringLiteral("Ärger");
    all.album = QStringLiteral("Album");
    all.year = QStringLiteral("2024-05-01");
    all.comment = QStringLiteral("Ein Kommentar");
    all.track = QStringLiteral("3/12");
    all.genre = QStringLiteral("Rock");
    TagTexts latin1;
    latin1.title = QStringLiteral("Zwölf Bäume");
    TagTexts title;
    title.title = QStringLiteral("Title");
    TagTexts cut;
    cut.comment = QLatin1Char('a') + QString(int(MaxInfoTextBytes / 2 - 1), QChar(0xE4));
    TagTexts longButWhole;
    longButWhole.comment = fiveThousand;
    TagTexts partNumber;
    partNumber.track = QStringLiteral("7");
    TagTexts trackFirst;
    trackFirst.track = QStringLiteral("4");

    const InfoCase cases[] = {
        {"no list", {{"fmt ", fmt}, {"data", data}}, {}},
        {"a list of another form", {{"fmt ", fmt}, {"LIST", listBody("adtl", {{"labl", "x"}})}, {"data", data}}, {}},
        {"empty texts",
         {{"fmt ", fmt}, {"LIST", listBody("INFO", {{"INAM", ""}, {"IART", QByteArray("\0\0", 2)}})}, {"data", data}},
         {}},
        {"every text, in UTF-8, before the data",
         {{"fmt ", fmt},
          {"LIST", listBody("INFO", {{"INAM", "Zwölf Bäume"},
                                     {"IART", "Ärger"},
                                     {"IPRD", "Album"},
                                     {"ICRD", "2024-05-01"},
                                     {"ICMT", "Ein Kommentar"},
                                     {"ITRK", "3/12"},
                                     {"IGNR", "Rock"},
                                     {"ISFT", "Lavf59.27.100"}})},
          {"data", data}},
         all},
        {"Latin-1, after the data",
         {{"fmt ", fmt}, {"data", data}, {"LIST", listBody("INFO", {{"INAM", "Zw\xF6lf B\xE4ume"}})}},
         latin1},
        {"a text past its list's end", {{"fmt ", fmt}, {"data", data}, {"LIST", pastEnd}}, title},
        {"overlong: cut on a whole character",
         {{"fmt ", fmt}, {"data", data}, {"LIST", listBody("INFO", {{"ICMT", longText}})}},
         cut},
        {"long but whole",
         {{"fmt ", fmt}, {"data", data}, {"LIST", listBody("INFO", {{"ICMT", fiveThousand.toUtf8()}})}},
         longButWhole},
        {"a part number for a track",
         {{"fmt ", fmt}, {"data", data}, {"LIST", listBody("INFO", {{"IPRT", "7"}})}},
         partNumber},
        {"the track before a part number",
         {{"fmt ", fmt}, {"data", data}, {"LIST", listBody("INFO", {{"IPRT", "7"}, {"ITRK", "4"}})}},
         trackFirst},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.wav"));
        writeAll(input, riffFile("WAVE", c.chunks));
        CLayer3Encoder engine;
        ASSERT_TRUE(engine.OpenInput(input));
        EXPECT_EQ(engine.DataLength(), 4000u);
        const TagTexts& tags = engine.InputTags();
        EXPECT_EQ(tags.title, c.expected.title);
        EXPECT_EQ(tags.artist, c.expected.artist);
        EXPECT_EQ(tags.album, c.expected.album);
        EXPECT_EQ(tags.year, c.expected.year);
        EXPECT_EQ(tags.comment.size(), c.expected.comment.size());
        EXPECT_EQ(tags.comment, c.expected.comment);
        EXPECT_EQ(tags.track, c.expected.track);
        EXPECT_EQ(tags.genre, c.expected.genre);
    }
}

TEST(InfoList, TheWrittenListHoldsEachTextInUtf8AndNothingForNoTexts)
{
    EXPECT_TRUE(InfoListChunk(TagTexts{}).isEmpty());
    TagTexts tags;
    tags.title = QStringLiteral("Zwölf Bäume");
    tags.track = QStringLiteral("12");
    const QByteArray list = InfoListChunk(tags);
    EXPECT_EQ(list.left(4), "LIST");
    EXPECT_EQ(list.size() % 2, 0);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(list.constData() + 4), std::uint32_t(list.size() - 8));
    const WaveCheck check = WaveCheck::OfBytes(
        riffFile("WAVE", {{"fmt ", pcmFmt(8000, 1, 16)}, {"data", QByteArray(2, '\0')}, {"LIST", list.mid(8)}}));
    EXPECT_EQ(check.info.value("INAM"), QStringLiteral("Zwölf Bäume").toUtf8());
    EXPECT_EQ(check.info.value("ITRK"), "12");
    EXPECT_FALSE(check.info.contains("IART"));
}

} // namespace
