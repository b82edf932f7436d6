// The file choosers driven offscreen on real and hand-made wave files: the input chooser's format
// label and the names it takes, the folder chooser's keys.
#include "dialogs/CustomFileDlg.h"

#include "dialogs/ResourceIds.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Runs the input chooser on a temporary folder of wave files and checks that its format label
// follows the name typed into the file name box. The files are written before the chooser opens,
// and the label is then read straight after each change of the name. At the end the chooser's path
// must agree with the name last typed.
const QString Unsupported = QStringLiteral("Unsupported (need plain PCM input data)");

class CustomFileDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        makeWave(dir, QStringLiteral("stereo.wav"), 44100, 2, 16, 0.2);
        mono = makeWave(dir, QStringLiteral("mono.wav"), 22050, 1, 8, 0.2);
        writeAll(dir.filePath(QStringLiteral("three.wav")),
                 riffFile("WAVE", {Chunk("fmt ", pcmFmt(48000, 3, 16)), Chunk("data", QByteArray(600, 0))}));
        writeAll(dir.filePath(QStringLiteral("adpcm.wav")),
                 riffFile("WAVE", {Chunk("fmt ", pcmFmt(8000, 1, 4, 2)), Chunk("data", QByteArray(600, 0))}));
        QDir(dir.path()).mkdir(QStringLiteral("folder.wav"));
        QDir(dir.path()).mkdir(QStringLiteral("subdir"));
        // A wave file named without an extension, beside one of the same name with it.
        QFile::copy(mono, dir.filePath(QStringLiteral("noext")));
        makeWave(dir, QStringLiteral("noext.wav"), 32000, 2, 16, 0.2);
    }

    // Shows the chooser active, with the focus where a person's first click or key would go.
    void showActive(CCustomFileDlg& chooser)
    {
        chooser.show();
        chooser.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    }
    static QLineEdit* nameBox(CCustomFileDlg& chooser)
    {
        return chooser.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    }
    static QLabel* formatLabel(CCustomFileDlg& chooser)
    {
        return chooser.findChild<QLabel*>(ControlName(IdcChooserFormat));
    }
    // The list or the details of the folder shown, whichever the dialog shows.
    static QAbstractItemView* shownView(CCustomFileDlg& chooser)
    {
        for (auto* view : chooser.findChildren<QAbstractItemView*>())
            if (view->isVisible() && (view->objectName() == u"listView" || view->objectName() == u"treeView"))
                return view;
        return nullptr;
    }
    // The row of `name` in the folder shown, once the folder has been read.
    static QModelIndex rowOf(QAbstractItemView* list, const QString& name)
    {
        QModelIndex found;
        const bool listed = QTest::qWaitFor([&] {
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row)
                if (list->model()->index(row, 0, root).data().toString() == name)
                    found = list->model()->index(row, 0, root);
            return found.isValid();
        });
        EXPECT_TRUE(listed) << name.toStdString();
        return found;
    }

    QTemporaryDir dir;
    QString mono;
};

TEST_F(CustomFileDlgTest, TheFormatLabelTellsThePcmFormatOfTheFileNamed)
{
    const auto chooser = CCustomFileDlg::InputChooser(nullptr, dir.path());
    EXPECT_EQ(chooser->directory().absolutePath(), QDir(dir.path()).absolutePath());
    showActive(*chooser);
    QLabel* label = formatLabel(*chooser);
    QLineEdit* box = nameBox(*chooser);
    ASSERT_TRUE(label && box);
    EXPECT_EQ(label->text(), Unsupported);
    for (int id : {IdcPlay, IdcStop}) {
        auto* button = chooser->findChild<QToolButton*>(ControlName(id));
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->accessibleName(), id == IdcPlay ? QStringLiteral("PLAY") : QStringLiteral("STOP"));
        EXPECT_EQ(button->toolTip(), button->accessibleName());
    }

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
        {QStringLiteral("noext"), QStringLiteral("22050 Hz Mono")},  // the file as typed, which exists
        {QStringLiteral("stereo"), QStringLiteral("44100 Hz Stereo")}, // none as typed: with ".wav"
        {QString(), QStringLiteral("44100 Hz Stereo")},                // an empty name box keeps the label
    };
    // Typed into the box, which has the focus then (the dialog keeps the view's selection to the
    // name typed only while it has).
    box->setFocus();
    for (const auto& c : cases) {
        box->setText(c.name);
        EXPECT_EQ(label->text().toStdString(), c.shown.toStdString()) << c.name.toStdString();
    }
    chooser->reject();
}

TEST_F(CustomFileDlgTest, WhatIsSelectedInTheListShowsItsFormatAFolderTheUnsupportedText)
{
    const auto chooser = CCustomFileDlg::InputChooser(nullptr, dir.path());
    showActive(*chooser);
    QAbstractItemView* list = shownView(*chooser);
    ASSERT_TRUE(list);
    list->setFocus();
    const struct {
        QString name;
        QString shown;
    } clicks[] = {
        {QStringLiteral("stereo.wav"), QStringLiteral("44100 Hz Stereo")},
        {QStringLiteral("subdir"), Unsupported}, // the name box still names stereo.wav
        {QStringLiteral("mono.wav"), QStringLiteral("22050 Hz Mono")},
        {QStringLiteral("adpcm.wav"), Unsupported},
        {QStringLiteral("noext.wav"), QStringLiteral("32000 Hz Stereo")},
        {QStringLiteral("folder.wav"), Unsupported},
    };
    for (const auto& c : clicks) {
        const QModelIndex row = rowOf(list, c.name);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
        EXPECT_EQ(formatLabel(*chooser)->text().toStdString(), c.shown.toStdString()) << c.name.toStdString();
    }
    EXPECT_EQ(nameBox(*chooser)->text(), QStringLiteral("noext.wav"));
    chooser->reject();
}

TEST_F(CustomFileDlgTest, ATypedNameIsTakenAsTypedWhenItExistsElseWithTheDefaultExtension)
{
    const struct {
        QString typed;
        QString chosen;
    } cases[] = {
        {QStringLiteral("noext"), QStringLiteral("noext")},
        {QStringLiteral("stereo"), QStringLiteral("stereo.wav")},
        {QStringLiteral("mono.wav"), QStringLiteral("mono.wav")},
    };
    for (const auto& c : cases) {
        const auto chooser = CCustomFileDlg::InputChooser(nullptr, dir.path());
        showActive(*chooser);
        nameBox(*chooser)->setText(c.typed);
        chooser->accept();
        EXPECT_EQ(chooser->result(), QDialog::Accepted) << c.typed.toStdString();
        EXPECT_EQ(chooser->GetPathName(), QDir::toNativeSeparators(dir.filePath(c.chosen))) << c.typed.toStdString();
    }
}

TEST_F(CustomFileDlgTest, EnterInTheFolderChooserOnlyGoesIntoTheHighlightedFolder)
{
    QString conversionDir;
    const auto chooser = CCustomFileDlg::FolderChooser(nullptr, conversionDir, dir.path());
    showActive(*chooser);
    QAbstractItemView* list = shownView(*chooser);
    ASSERT_TRUE(list);
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(chooser->isVisible()) << "Enter with nothing highlighted";

    list->setCurrentIndex(rowOf(list, QStringLiteral("subdir")));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->directory().absolutePath(), QDir(dir.filePath(QStringLiteral("subdir"))).absolutePath());

    // Nor does Enter on the dialog's buttons close it.
    for (QPushButton* button : chooser->findChildren<QPushButton*>()) {
        if (!button->isVisible() || !button->isEnabled() || button->objectName() == ControlName(IdcChoose))
            continue;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_TRUE(chooser->isVisible()) << button->text().toStdString();
    }
    EXPECT_TRUE(conversionDir.isEmpty());
    chooser->reject();
}

} // namespace
