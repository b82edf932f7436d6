// The check of a converted file: what the library told of the wave file it closed, against what it
// decoded.
#include "conversion/WaveVerification.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveVerification, AFileIsDoneOnlyWhenItWasPutInPlaceHoldingWhatWasDecoded)
{
    const QString path = QStringLiteral("/out/song.WAV");
    struct Case {
        const char* what;
        ClosedWave closed;
        const char* line; // empty: done
    };
    const Case cases[] = {
        {"whole", {1000, 4, 8000, {}}, ""},
        {"fewer frames than decoded", {999, 4, 8000, {}}, " '/out/song.WAV' holds 3996 bytes of samples, but 4000 were decoded!"},
        {"more frames than decoded", {1001, 4, 8000, {}}, " '/out/song.WAV' holds 4004 bytes of samples, but 4000 were decoded!"},
        {"nothing put in place", {}, " '/out/song.WAV' is not a complete wave file after its conversion!"},
    };
    for (const Case& c : cases) {
        QString failure;
        const auto verified = VerifyWaveFile(path, c.closed, 1000, 4, failure);
        EXPECT_EQ(verified.has_value(), *c.line == '\0') << c.what;
        EXPECT_EQ(failure.toStdString(), c.line) << c.what;
        if (verified) {
            EXPECT_DOUBLE_EQ(verified->seconds, 1000.0 / 8000) << c.what;
        }
    }
}

} // namespace
