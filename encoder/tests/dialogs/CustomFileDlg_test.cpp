// The input chooser's format label, driven offscreen on real and hand-made wave files.
#include "dialogs/CustomFileDlg.h"

#include "dialogs/ResourceIds.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the input chooser on a temporary folder of wave files and checks that its format label
// follows the name typed into the file name box. The files are written before the chooser opens,
// and the label is then read straight after each change of the name. At the end the chooser's path
// must agree with the name last typed.
const QString Unsupported = QStringLiteral("Unsupported (need plain PCM input data)");

TEST(CustomFileDlgTest, TheFormatLabelTellsThePcmFormatOfTheFileNamed)
{
    QTemporaryDir dir;
    makeWave(dir, QStringLiteral("stereo.wav"), 44100, 2, 16, 0.2);
    const QString mono = makeWave(dir, QStringLiteral("mono.wav"), 22050, 1, 8, 0.2);
    // Three channels at 16 bits, which the label is expected to call "Mono": "Stereo" is not shown
    // for just any file with more than one channel.
    writeAll(dir.filePath(QStringLiteral("three.wav")),
             riffFile("WAVE", {Chunk("fmt ", pcmFmt(48000, 3, 16)), Chunk("data", QByteArray(600, 0))}));
    writeAll(dir.filePath(QStringLiteral("adpcm.wav")),
             riffFile("WAVE", {Chunk("fmt ", pcmFmt(8000, 1, 4, 2)), Chunk("data", QByteArray(600, 0))}));
    // A folder with a wave file's name, so the extension alone can't earn a format.
    QDir(dir.path()).mkdir(QStringLiteral("folder.wav"));

    const auto chooser = CCustomFileDlg::InputChooser(nullptr);
    chooser->setDirectory(dir.path());
    chooser->show();
    auto* label = chooser->findChild<QLabel*>(ControlName(IdcChooserFormat));
    auto* nameBox = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(label && nameBox);
    EXPECT_EQ(label->text(), Unsupported);
    for (int id : {IdcPlay, IdcStop}) {
        auto* button = chooser->findChild<QToolButton*>(ControlName(id));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->accessibleName(), id == IdcPlay ? QStringLiteral("PLAY") : QStringLiteral("STOP"));
        EXPECT_EQ(button->toolTip(), button->accessibleName());
    }

    // The order matters. Names with a format alternate with unsupported ones, so a label left over
    // from the previous name fails the comparison. Stereo.wav comes back just before the empty
    // name, which must then still show "44100 Hz Stereo" and not the unsupported text.
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {QStringLiteral("stereo.wav"), QStringLiteral("44100 Hz Stereo")},
        {QStringLiteral("three.wav"), QStringLiteral("48000 Hz Mono")},
        {QStringLiteral("folder.wav"), Unsupported},
        {QStringLiteral("mono.wav"), QStringLiteral("22050 Hz Mono")},
        {QStringLiteral("adpcm.wav"), Unsupported},
        {QStringLiteral("missing.wav"), Unsupported},
        {QStringLiteral("stereo.wav"), QStringLiteral("44100 Hz Stereo")},
        {QString(), QStringLiteral("44100 Hz Stereo")}, // an empty name box keeps the label
    };
    // Typed into the box, which has the focus then (the dialog keeps the view's selection to the
    // name typed only while it has).
    chooser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(chooser.get()));
    nameBox->setFocus();
    for (const auto& c : cases) {
        nameBox->setText(c.name);
        EXPECT_EQ(label->text().toStdString(), c.shown.toStdString()) << c.name.toStdString();
    }
    // What the box names is what OK chooses.
    nameBox->setText(QStringLiteral("mono.wav"));
    EXPECT_EQ(label->text(), QStringLiteral("22050 Hz Mono"));
    EXPECT_EQ(chooser->GetPathName(), QDir::toNativeSeparators(mono));
    chooser->reject();
}

} // namespace
