// The application object: settings at start and at exit, the command-line input.
#include "app/EncoderApp.h"

#include "dialogs/EncoderDlg.h"
#include "dialogs/ResourceIds.h"
#include "engine/Layer3Encoder.h"
#include "settings/EncoderSettings.h"
#include "settings/LongFileName.h"
#include "tests/dialogs/DialogRecorders.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Opens the same ini file that the application uses, so a test can clear it beforehand and read it
// back afterwards.
QSettings store()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quenby"), ProgramName());
}

// Runs `act` on the main dialog once it is shown modally, then closes it.
void whenShown(std::function<void(CEncoderDlg&)> act)
{
    // A zero timer fires once an event loop runs, which here is the dialog's own inside Run. It
    // has to be set before Run, which doesn't return until the dialog is closed.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<CEncoderDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        act(*dialog);
        dialog->close();
    });
}

TEST(EncoderAppTest, AFirstStartStoresBothFlagsAndNoFolder)
{
    // Leftovers of another test would hide the defaults of a first start.
    store().clear();
    CLayer3Encoder engine;
    CEncoderApp app(engine);
    bool shown = false;
    whenShown([&](CEncoderDlg& dialog) {
        shown = true;
        EXPECT_TRUE(dialog.Beep());
        EXPECT_EQ(engine.GetWriteWave(), 1);
    });
    EXPECT_EQ(app.Run({QStringLiteral("orvello")}), 0);
    // Without this the checks inside the callback could be skipped unnoticed.
    EXPECT_TRUE(shown);
    QSettings settings = store();
    EXPECT_EQ(settings.value(QStringLiteral("Settings/Ring The Bell")).toInt(), 1);
    EXPECT_EQ(settings.value(QStringLiteral("Settings/Write WAVs")).toInt(), 1);
    EXPECT_FALSE(settings.contains(QStringLiteral("Settings/Conversion Dir")));
}

TEST(EncoderAppTest, StoredSettingsAndTheFileArgumentReachTheDialog)
{
    QTemporaryDir dir;
    const QString input = makeWave(dir, QStringLiteral("song.wav"), 44100, 2, 16, 0.5);
    EncoderSettings stored;
    stored.conversionDir = dir.filePath(QStringLiteral("out"));
    stored.writeWaves = 0;
    stored.ringTheBell = 0;
    stored.Save(ProgramName());

    MessageBoxRecorder messages;
    CLayer3Encoder engine;
    CEncoderApp app(engine);
    const QString working = QDir::currentPath();
    // The argument "./song.wav" is relative, so it has to be resolved against this folder; the old
    // one is put back after Run.
    QDir::setCurrent(dir.path());
    whenShown([&](CEncoderDlg& dialog) {
        EXPECT_FALSE(dialog.Beep());
        const auto* inputPath = dialog.findChild<QLabel*>(ControlName(IdcInputPath));
        // Retries while events are processed, because the file argument may reach the label only
        // after the dialog is shown.
        QTRY_COMPARE(inputPath->text(), QDir::toNativeSeparators(input)); // made absolute
        EXPECT_EQ(engine.GetOutputName(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("out/song.mp3"))));
        // Flips the stored 0, so that the 1 read back below can only come from saving at exit.
        dialog.OnBeep();
    });
    app.Run({QStringLiteral("orvello"), QStringLiteral("./song.wav")});
    QDir::setCurrent(working);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(app.ConversionDir, stored.conversionDir);
    const EncoderSettings saved = EncoderSettings::Load(ProgramName());
    EXPECT_EQ(saved.conversionDir, stored.conversionDir);
    // The flag the dialog didn't touch keeps its stored 0 rather than returning to the default 1.
    EXPECT_EQ(saved.writeWaves, 0);
    EXPECT_EQ(saved.ringTheBell, 1);
}

TEST(LongFileNameTest, IsTheAbsoluteCleanPath)
{
    const QString working = QDir::currentPath();
    EXPECT_EQ(LongFileName(QStringLiteral("a.wav")),
              QDir::toNativeSeparators(QDir(working).filePath(QStringLiteral("a.wav"))));
    EXPECT_EQ(LongFileName(QStringLiteral("/x/./y/../Song.WAV")),
              QDir::toNativeSeparators(QStringLiteral("/x/Song.WAV")));
    // An empty name stays empty instead of becoming the working folder.
    EXPECT_EQ(LongFileName(QString()), QString());
}

} // namespace
