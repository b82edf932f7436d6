// The compression preview with the real codec, heard through the test server's null sink.
#include "acm/LameCodecDriver.h"
#include "acm/tests/ConversionLoop.h"
#include "acm/tests/FakeDrivers.h"
#include "dialogs/PreviewDlg.h"
#include "dialogs/ResourceIds.h"
#include "engine/StringTable.h"
#include "testing/MonitorRecorder.h"
#include "testing/ReadGate.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The dialog's status texts, compared in full. Preparing is expected while the slice is being
// encoded, Playing once it is sounding.
const QString Preparing = QStringLiteral("Status: Preparing Preview...");
const QString Playing = QStringLiteral("Status: Playing...");
// Tones of these tests (see MonitorRecorder.h).
constexpr double ShortTone = 11300;
// Used where nothing may be heard: those tests expect exactly 0 ms of it in the whole recording.
constexpr double CancelledTone = 11600;
constexpr double PlayingTone = 11900;

// Finds the label by its control name. A missing label gives a text that matches neither status,
// so an equality check fails with the id in its output instead of dereferencing null.
QString textOf(const QDialog& dialog, int id)
{
    const auto* label = dialog.findChild<QLabel*>(ControlName(id));
    return label ? label->text() : QStringLiteral("(no label %1)").arg(id);
}

// The whole "data" chunk of a wave file.
QByteArray dataOf(const QString& wave)
{
    // The first "data" chunk wins. Without one the test is marked failed but runs on, with an
    // empty array.
    for (const WalkedChunk& chunk : WalkRiff(readAll(wave)))
        if (chunk.id == "data")
            return chunk.data;
    ADD_FAILURE() << "no data chunk in " << wave.toStdString();
    return {};
}

// A view, not a copy: the array must outlive the span and stay unchanged while it is used.
std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so the tests may rely on the
        // folder and the recorder.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(recorder.start());
        clock.start(); // the recording's time line
    }
    void TearDown() override { gate->open(); } // a conversion held back must not outlive the test

    // Opens the input and picks the format by its description, since its index depends on which
    // drivers are installed. An unknown description leaves the index as it was, and the last
    // assertion reports it.
    void open(const QString& input, const QString& description)
    {
        ASSERT_TRUE(engine.OpenInput(input));
        for (int i = 0; i < engine.FormatCount(); ++i)
            if (engine.FormatName(i) == description)
                engine.SetFormatIndex(i);
        ASSERT_EQ(engine.FormatName(engine.GetFormatIndex()), description);
    }

    // StartPreview, with `during` run inside the dialog's modal loop once the dialog is up.
    bool preview(const std::function<void(CPreviewDlg&)>& during)
    {
        bool ran = false;
        // Its first turn comes in the dialog's loop; without a dialog it goes unfired.
        QTimer inDialog;
        inDialog.setSingleShot(true);
        QObject::connect(&inDialog, &QTimer::timeout, [&] {
            CPreviewDlg* dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<CPreviewDlg*>(QApplication::activeModalWidget())));
            ran = true;
            during(*dialog);
        });
        inDialog.start(0);
        CPreviewDlg dialog(engine);
        const bool shown = engine.StartPreview(dialog);
        EXPECT_EQ(ran, shown) << "the dialog was up exactly when StartPreview said so";
        return shown;
    }

    // Waits until the worker has ended the dialog.
    static void awaitEnd(CPreviewDlg& dialog) { QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000); }

    // Milliseconds of `tone` in the recording after `fromMs` on the time line.
    static int toneAfter(const std::vector<qint16>& samples, double tone, qint64 fromMs)
    {
        // Turns milliseconds into a sample index, multiplying before dividing so that no fraction
        // of a second is lost: 500 ms skips half of SampleRate. The cap at the size keeps the
        // iterator within the vector; a later start gives an empty range, not an invalid one.
        const auto from = std::min(samples.size(),
                                   static_cast<std::size_t>(fromMs * MonitorRecorder::SampleRate / 1000));
        return toneMilliseconds(std::vector<qint16>(samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end()),
                                tone);
    }

    QTemporaryDir dir;
    MonitorRecorder recorder;
    QElapsedTimer clock;
    // Shared with the GatedDriver of a test, which holds the worker at its first block until
    // open() is called.
    std::shared_ptr<ConversionGate> gate = std::make_shared<ConversionGate>();
    CLayer3Encoder engine;
    // Built from the engine, so it must be declared after it. It collects the ids of the messages
    // the engine shows and whether one came from another thread.
    EngineDriver driver{engine};
};

TEST_F(PreviewTest, AShortInputIsEncodedWholePlayedAndTheDialogStaysPlayingForFiveAndAHalfSeconds)
{
    const QString input = makeWave(dir, QStringLiteral("short.wav"), 44100, 2, 16, 3.0,
                                   {QStringLiteral("sine"), QString::number(ShortTone)});
    open(input, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
    qint64 playingFor = 0;
    ASSERT_TRUE(preview([&](CPreviewDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Compression Preview"));
        EXPECT_TRUE(dialog.isModal());
        // A caption bar of a fixed size with no minimise or maximise box; its close box cancels as Esc
        // does.
        for (const Qt::WindowType without : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            EXPECT_FALSE(dialog.windowFlags() & without) << without;
        for (const Qt::WindowType with : {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowCloseButtonHint})
            EXPECT_TRUE(dialog.windowFlags() & with) << with;
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        QTRY_COMPARE_WITH_TIMEOUT(textOf(dialog, PreviewStatusLabel), Playing, 30000);
        QElapsedTimer playing;
        playing.start();
        EXPECT_EQ(textOf(dialog, PreviewInputLabel), input);
        EXPECT_EQ(textOf(dialog, PreviewFormatLabel), QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
        const auto* bar = dialog.findChild<QProgressBar*>(ControlName(PreviewProgressBar));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->maximum(), 3 * 176400 / 2048) << "all of the data, in blocks";
        awaitEnd(dialog);
        playingFor = playing.elapsed();
    }));
    // The wait is 5500 ms from the write, not the slice's three seconds; the label showed a little after it.
    EXPECT_GE(playingFor, 5000);
    const int heard = toneMilliseconds(recorder.stop(), ShortTone);
    EXPECT_GE(heard, 2900) << "the whole input, to its end";
    EXPECT_LE(heard, 3200);
    EXPECT_TRUE(driver.messages.empty());
}

TEST_F(PreviewTest, CancelWhilePreparingPlaysNothingAndClosesTheDialog)
{
    const QString input = makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, 10.0,
                                   {QStringLiteral("sine"), QString::number(CancelledTone)});
    open(input, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
    ReadGate reads({{input, 44 + 176400}}); // the worker's reads of its slice wait a second into the data
    reads.arm();
    ASSERT_TRUE(preview([&](CPreviewDlg& dialog) {
        ASSERT_TRUE(reads.waitUntilHeld(30000));
        QTRY_COMPARE(textOf(dialog, PreviewStatusLabel), Preparing);
        auto* cancel = dialog.findChild<QPushButton*>(ControlName(PreviewCancelCommand));
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << "Cancel leaves the dialog to the worker";
        reads.open();
        awaitEnd(dialog);
        EXPECT_EQ(textOf(dialog, PreviewStatusLabel), Preparing) << "it never played";
    }));
    EXPECT_EQ(toneMilliseconds(recorder.stop(), CancelledTone), 0);
    EXPECT_TRUE(driver.messages.empty());
}

TEST_F(PreviewTest, CancelWhilePlayingStopsTheSoundAtOnceAndClosesTheDialog)
{
    open(makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, 10.0,
                  {QStringLiteral("sine"), QString::number(PlayingTone)}),
         QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
    // A marker as long as the slice, begun with its sound: a worker that waited on after the cancel
    // would close the dialog only once the slice's time was over.
    constexpr double Marker = 13400;
    qint64 cancelledAt = 0;
    int markerAtClose = 0;
    ASSERT_TRUE(preview([&](CPreviewDlg& dialog) {
        QTRY_COMPARE_WITH_TIMEOUT(textOf(dialog, PreviewStatusLabel), Playing, 30000);
        ASSERT_TRUE(recorder.startMarker(Marker, 5000));
        ASSERT_TRUE(recorder.waitForTone(PlayingTone, 500)) << "half a second of the five plays";
        cancelledAt = clock.elapsed();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        awaitEnd(dialog);
        markerAtClose = recorder.heardSoFar(Marker);
    }));
    EXPECT_LT(markerAtClose, 4000) << "the worker stops waiting at the cancel";
    // Listen on for as long as the rest of the slice would have played.
    ASSERT_TRUE(recorder.waitForTone(Marker, 4960));
    EXPECT_EQ(toneAfter(recorder.stop(), PlayingTone, cancelledAt + 400), 0) << "it stopped at the cancel";
}

TEST_F(PreviewTest, NothingAfterTheDataChunkIsEncoded)
{
    auto decoder = std::make_shared<FakeDecodingDriver>(WaveFormatTagMpegLayer3); // keeps what it is given
    // Installed first, so playback decodes through it and the test can read the exact encoded
    // bytes.
    InstalledDriver first(decoder, AcmDriverPosition::First);
    const QByteArray data = dataOf(makeWave(dir, QStringLiteral("tone.wav"), 44100, 2, 16, 2.0));
    const QString input = dir.filePath(QStringLiteral("chunks.wav"));
    // The data lasts two seconds and the 200000 bytes of LIST would add about 1.1 more. Both fit
    // the five-second budget, so a reader running past the data chunk would encode them and not be
    // stopped by the limit.
    writeAll(input, riffFile("WAVE", {Chunk("fmt ", pcmFmt(44100, 2, 16)), Chunk("data", data),
                                      Chunk("LIST", QByteArray(200000, '\x5A'))}));
    open(input, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
    ASSERT_TRUE(preview([&](CPreviewDlg& dialog) {
        QTRY_COMPARE_WITH_TIMEOUT(textOf(dialog, PreviewStatusLabel), Playing, 30000);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        awaitEnd(dialog);
    }));
    const auto format = engine.Formats()[std::size_t(engine.GetFormatIndex())].format;
    // The reference is the same data converted in one go to the same format, so one extra or
    // missing byte shows.
    EXPECT_EQ(decoder->received(), convertAll(pcmFormat(2, 44100, 16).toBytes(), format, bytesOf(data)))
        << "the data chunk alone, encoded whole";
}

class FakeFormatPreviewTest : public PreviewTest {
protected:
    // A format of 1000 bytes a second at 7,000 Hz, which our codec can't decode; its stream is a copy
    // of its input, so the input budget (five seconds of it) is far from used when the output
    // budget, 5000 bytes, is full.
    void SetUp() override
    {
        // The base comes first: it checks the folder that the files below are written to.
        PreviewTest::SetUp();
        encoder->encodes = true;
        data = dataOf(makeWave(dir, QStringLiteral("tone.wav"), 44100, 2, 16, 2.0));
        const QString input = dir.filePath(QStringLiteral("input.wav"));
        writeAll(input, riffFile("WAVE", {Chunk("fmt ", pcmFmt(44100, 2, 16)), Chunk("data", data)}));
        open(input, QStringLiteral("fake"));
    }

    // Declared before `installed`, which is built from it. Both exist before SetUp runs, so the
    // fake format is already on offer when open() looks for it.
    std::shared_ptr<FakeLayer3Driver> encoder = std::make_shared<FakeLayer3Driver>(
        1, 1, std::vector<FakeOffer>{{1000, 2, "fake", WaveFormatTagMpegLayer3, 7000}});
    InstalledDriver installed{encoder};
    QByteArray data;
};

TEST_F(FakeFormatPreviewTest, AFullOutputBudgetEndsTheSliceAtExactlyItsSize)
{
    auto decoder = std::make_shared<FakeDecodingDriver>(WaveFormatTagMpegLayer3);
    InstalledDriver first(decoder, AcmDriverPosition::First);
    ASSERT_TRUE(preview([&](CPreviewDlg& dialog) {
        QTRY_COMPARE_WITH_TIMEOUT(textOf(dialog, PreviewStatusLabel), Playing, 30000);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        awaitEnd(dialog);
    }));
    const auto slice = decoder->received();
    // Each block of 2048 bytes comes out as 2048, so two make 4096 and 904 are left up to 5000.
    EXPECT_EQ(slice.size(), 5000u) << "two whole blocks and 904 bytes of the third; the rest is dropped";
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(slice.data()), qsizetype(slice.size())), data.left(5000))
        << "the stream's first bytes";
}

TEST_F(FakeFormatPreviewTest, AFormatNoDriverDecodesClosesTheDialogSilentlyOnceTheSliceIsMade)
{
    // The slice is made in a moment: the worker waits at its first block until the dialog is seen up.
    InstalledDriver gated(std::make_shared<GatedDriver>(encoder, gate), AcmDriverPosition::First);
    // No decoder for 7,000 Hz is installed here, unlike in the test before, so encoding succeeds
    // and playback is what can't start.
    ASSERT_TRUE(preview([&](CPreviewDlg& dialog) {
        QTRY_VERIFY_WITH_TIMEOUT(gate->reached(), 30000);
        gate->open();
        awaitEnd(dialog);
        EXPECT_EQ(textOf(dialog, PreviewStatusLabel), Preparing) << "it never played";
    }));
    EXPECT_TRUE(driver.messages.empty()) << "no message";
}

TEST_F(PreviewTest, AFailedReadIsShownOnTheMainThreadAndNothingPlays)
{
    const QString input = makeWave(dir, QStringLiteral("a.wav"), 44100, 2, 16, 1.0,
                                   {QStringLiteral("sine"), QString::number(CancelledTone)});
    open(input, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
    // The remembered input becomes a folder: it opens, but reading it fails.
    ASSERT_TRUE(QFile::remove(input));
    // Done after open(), so the engine already holds the path and meets the folder only when the
    // preview reads it.
    ASSERT_TRUE(QDir().mkdir(input));
    ASSERT_TRUE(preview([&](CPreviewDlg& dialog) {
        awaitEnd(dialog);
        EXPECT_NE(textOf(dialog, PreviewStatusLabel), Playing);
    }));
    EXPECT_EQ(driver.messages, std::vector<int>{IdsInputNotRead});
    // The read fails in the worker, yet the message has to be shown from the main thread.
    EXPECT_FALSE(driver.offMainThread);
    EXPECT_EQ(toneMilliseconds(recorder.stop(), CancelledTone), 0);
}

TEST_F(FakeFormatPreviewTest, AStreamTheCodecCantOpenIsMessage115AndNothingPlays)
{
    // Switched off only after SetUp has chosen the format, so the format stays listed and the
    // failure first appears when the preview opens its stream.
    encoder->encodes = false;
    ASSERT_TRUE(preview([&](CPreviewDlg& dialog) {
        awaitEnd(dialog);
        EXPECT_NE(textOf(dialog, PreviewStatusLabel), Playing);
    }));
    EXPECT_EQ(driver.messages, std::vector<int>{IdsConversionFailed});
    EXPECT_FALSE(driver.offMainThread);
}

TEST_F(PreviewTest, AnInputThatCantBeReopenedGivesMessage104AndNoDialog)
{
    const QString input = makeWave(dir, QStringLiteral("gone.wav"), 44100, 2, 16, 1.0);
    open(input, QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
    ASSERT_TRUE(QFile::remove(input));
    // The empty step is enough: preview() itself checks that no dialog came up when StartPreview
    // returns false.
    EXPECT_FALSE(preview([](CPreviewDlg&) {}));
    EXPECT_EQ(driver.messages, std::vector<int>{IdsInputNotOpened});
}

} // namespace
