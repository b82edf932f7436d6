// The check of a converted file against what the library decoded.
#include "conversion/WaveVerification.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Sizes in a RIFF file are little-endian, so the bytes are laid down in that order whatever the
// host uses.
QByteArray Le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A 16-bit stereo wave file of `frames` frames at 8000 Hz, then `trailer` (whole chunks); the stored
// sizes are the file's unless given.
QByteArray Wave(quint32 frames, const QByteArray& trailer = {}, qint64 riffSize = -1, qint64 dataSize = -1)
{
    // A frame is two channels of two bytes, so 1000 frames give 4000 bytes of samples and a file
    // of 44 + 4000 = 4044 bytes.
    const QByteArray data(int(frames * 4), '\x11');
    QByteArray fmt = QByteArray::fromHex("0100"
                                         "0200"
                                         "401f0000"
                                         "007d0000"
                                         "0400"
                                         "1000");
    QByteArray body = "WAVE" + QByteArray("fmt ") + Le32(16) + fmt + "data"
                    + Le32(quint32(dataSize < 0 ? data.size() : dataSize)) + data + trailer;
    // The RIFF size counts what follows the size field: 4036 for 1000 frames without a trailer.
    // Zero is a size a test may ask for, so a negative value means "use the real one".
    return "RIFF" + Le32(quint32(riffSize < 0 ? body.size() : riffSize)) + body;
}

TEST(WaveVerification, AFileHoldingWhatWasDecodedWithItsFinalSizesIsDone)
{
    QTemporaryDir dir;
    // The chunk holds 4 + 4 + 4 + 2 = 14 bytes. The explicit length keeps the zero byte in the
    // text.
    const QByteArray list = "LIST" + Le32(14) + "INFO" + "INAM" + Le32(2) + QByteArray("A\0", 2);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool done;
    };
    // Each false case breaks one thing. The cut file lacks 1000 of its 4000 sample bytes, 36 is
    // the RIFF size of a header without samples, and the last case has the right length but no
    // header.
    const Case cases[] = {
        {"plain", Wave(1000), true},
        {"tags after the samples", Wave(1000, list), true},
        {"samples missing at the end", Wave(1000).left(44 + 3000), false},
        {"fewer samples than decoded", Wave(999), false},
        {"RIFF size not final", Wave(1000, {}, 36), false},
        {"data size not final", Wave(1000, {}, -1, 0), false},
        {"an odd chunk without its pad byte", Wave(1000, "LIST" + Le32(5) + "INFOx"), false},
        {"not a wave file", QByteArray(4044, 'x'), false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.what) + ".WAV");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QString failure;
        const auto verified = VerifyWaveFile(path, 1000, 4, failure);
        EXPECT_EQ(verified.has_value(), c.done) << c.what << ": " << failure.toStdString();
        if (verified)
            EXPECT_DOUBLE_EQ(verified->seconds, 1000.0 / 8000);
        else
            EXPECT_TRUE(failure.contains(path)) << c.what;
    }
    // A missing file is reported through `failure` like the others, not by an exception.
    QString failure;
    EXPECT_FALSE(VerifyWaveFile(dir.filePath("missing.WAV"), 1000, 4, failure));
    EXPECT_TRUE(failure.contains("missing.WAV"));
}

} // namespace
