#include "desktop/BriskoIcons.h"
#include "filelist/FileEntryReader.h"
#include "filelist/FileListTexts.h"
#include "forms/FileAdder.h"
#include "forms/widgets/AddFilesDialog.h"
#include "forms/widgets/FormScale.h"
#include "tests/forms/MainWindowFixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class FileListTest : public MainWindowTest {
protected:
    // Runs the Add command; `answer` handles the open dialog while it is shown.
    void runAdd(std::function<void(QFileDialog*)> answer)
    {
        bool seen = false;
        // Triggering the action blocks in the dialog's own event loop, so the handler has to be
        // queued beforehand; that loop then fires it. `answer` must accept or reject the dialog,
        // or trigger() does not return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            answer(dialog);
        });
        MainForm->AddAction->trigger();
        // Catches a command that comes back without a dialog, in which case none of the checks
        // inside `answer` would have run.
        EXPECT_TRUE(seen);
    }

    static void choose(QFileDialog* dialog, const QStringList& names)
    {
        // Qt's own file dialog reads several quoted names from its name field: song0.mp3 and
        // list.m3u become "song0.mp3" "list.m3u". Without the quotes a name holding a space could
        // not be told from two names.
        QStringList quoted;
        for (const QString& name : names)
            quoted << u'"' + name + u'"';
        dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(quoted.join(u' '));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    }

    // Sends a drag of these addresses onto the list and drops it there, as a file manager would.
    static bool drop(const QList<QUrl>& urls)
    {
        // The events keep only a pointer to this object, so it has to outlive both of them.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(10, 10);
        // A scroll area receives its drags on the viewport, not on the view itself. The enter
        // event goes first, as in a real drag, and its acceptance is checked apart from that of
        // the drop, which is the value returned.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
        // Runs whatever the drop left queued, so that callers can check the list right after this
        // returns.
        QApplication::processEvents();
        return event.isAccepted();
    }
    static QList<QUrl> urlsOf(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        return urls;
    }

    // QIcon has no comparison operator, so icons are compared as images drawn at one fixed size.
    static QImage picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }
};

TEST_F(FileListTest, AddCommandShowsTheFilterStartsInTheLastFolderAndRemembersTheNewOne)
{
    const QStringList songs = someMp3s(2);
    testFiles.text(u"list.m3u"_s, "#EXTM3U\nsong1.mp3\nmissing.mp3\n");
    // Differs from the folder chosen from below, so the test can tell the starting folder from the
    // newly remembered one. It is created on disk so that the dialog can open in it.
    Config->LastOpenFolder = testFiles.folder() + u"elsewhere/"_s;
    QDir().mkpath(Config->LastOpenFolder);

    runAdd([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), u"OpenFileDialog"_s);
        // absolutePath() gives no closing slash while the setting holds one, hence the slash added
        // here.
        EXPECT_EQ(dialog->directory().absolutePath() + u'/', Config->LastOpenFolder);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        EXPECT_EQ(dialog->defaultSuffix(), u"mp3"_s);
        EXPECT_EQ(dialog->nameFilters().size(), 1);
        EXPECT_TRUE(dialog->nameFilters().value(0).startsWith(AddFilesFilterText() + u' '));
        EXPECT_TRUE(dialog->testOption(QFileDialog::HideNameFilterDetails));
        dialog->setDirectory(testFiles.folder());
        choose(dialog, {u"song0.mp3"_s, u"list.m3u"_s});
    });
    // song0.mp3 was chosen directly and song1.mp3 came out of the playlist. The playlist's
    // missing.mp3 leaves neither a row nor a message, so the total is two files of one second
    // each.
    EXPECT_EQ(rowNames(), (QStringList{u"song0.mp3"_s, u"song1.mp3"_s}));
    EXPECT_EQ(Config->LastOpenFolder, testFiles.folder());
    EXPECT_FALSE(MainForm->DragHintPanel->isVisible());
    EXPECT_EQ(totalStatus(), u"Total 2 files, 2 seconds(00:00:02)"_s);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileListTest, ANameTypedInTheOpenDialogThatDoesNotExistBecomesAnUnreadableRow)
{
    const QStringList songs = someMp3s(1);
    QStringList refusals; // the toolkit's "File not found" box, closed should it come
    runAdd([&](QFileDialog* dialog) {
        dialog->setDirectory(testFiles.folder());
        QTimer::singleShot(0, [&] {
            // When no box has come up, the active modal widget is the file dialog itself; closing
            // that would cancel the add.
            if (QWidget* box = QApplication::activeModalWidget(); box && box != dialog) {
                refusals << box->windowTitle();
                box->close();
            }
        });
        // Typed as a user types: into the field with the focus, where the dialog's completion of an
        // existing name leaves the text alone.
        auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        dialog->activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        choose(dialog, {u"song0.mp3"_s, u"typed"_s});
    });
    EXPECT_TRUE(refusals.isEmpty()) << refusals.join(u',').toStdString();
    ASSERT_EQ(files().Count(), 2);
    EXPECT_EQ(files().EntryAt(0)->Status, 0);
    // The dialog's default extension completes the typed name.
    EXPECT_EQ(files().EntryAt(1)->FullPath, testFiles.folder() + u"typed.mp3"_s);
    // Status is 0 for the file that was read and 3 for this one. The row is kept with dashes for
    // its time, and no message box appears.
    EXPECT_EQ(files().EntryAt(1)->Status, 3);
    EXPECT_EQ(view()->topLevelItem(1)->text(ColTime), u"- -"_s);
    EXPECT_EQ(Config->LastOpenFolder, testFiles.folder());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileListTest, TheOpenButtonTakesATypedNameThatDoesNotExistAsEnterDoes)
{
    bool openEnabled = false;
    runAdd([&](QFileDialog* dialog) {
        dialog->setDirectory(testFiles.folder());
        auto* edit = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
        dialog->activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClicks(edit, u"typed"_s);
        QPushButton* open = dialog->findChild<QDialogButtonBox*>(u"buttonBox"_s)->button(QDialogButtonBox::Open);
        openEnabled = open->isEnabled();
        if (openEnabled)
            open->click();
        else
            dialog->reject();
    });
    EXPECT_TRUE(openEnabled);
    ASSERT_EQ(files().Count(), 1);
    EXPECT_EQ(files().EntryAt(0)->FullPath, testFiles.folder() + u"typed.mp3"_s);
    EXPECT_EQ(files().EntryAt(0)->Status, 3);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileListTest, AnM3uThatCannotBeOpenedEndsTheAddCommand)
{
    const QStringList songs = someMp3s(1);
    const QString list = testFiles.text(u"list.m3u"_s, "song0.mp3\n");
    // A marker value: it must still be there after the failed add, although the dialog is moved to
    // another folder.
    Config->LastOpenFolder = testFiles.folder() + u"before/"_s;
    runAdd([&](QFileDialog* dialog) {
        dialog->setDirectory(testFiles.folder());
        // The playlist goes away between the choice and its reading.
        QObject::connect(dialog, &QFileDialog::filesSelected, [&] { QFile::remove(list); });
        // Accepting emits filesSelected after the dialog's own check that the names exist, so the
        // removal strikes the command's reading of the playlist and not the dialog.
        choose(dialog, {u"song0.mp3"_s, u"list.m3u"_s});
    });
    // song0.mp3 is readable and stands before the playlist, yet it gets no row: one playlist that
    // cannot be opened calls off the whole add.
    EXPECT_EQ(files().Count(), 0);
    EXPECT_EQ(Config->LastOpenFolder, testFiles.folder() + u"before/"_s);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Cannot open file "_s + list);
    EXPECT_EQ(boxes.shown[0].caption, u"Error"_s);
}

TEST_F(FileListTest, APlayListThatIsAPipeEndsTheDropWithItsReasonInsteadOfBlocking)
{
    const QStringList songs = someMp3s(1);
    const QString pipe = testFiles.path(u"pipe.m3u"_s);
    // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does
    // here, so code that simply opened the playlist would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The drop event counts as accepted even though nothing is added; the failure shows only in
    // the message box.
    EXPECT_TRUE(drop(urlsOf({songs[0], pipe})));
    EXPECT_EQ(files().Count(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Not a regular file, not read as a playlist: "_s + pipe);
    EXPECT_EQ(boxes.shown[0].caption, u"Error"_s);
}

TEST_F(FileListTest, FilterMatchesMpegFilesAndPlaylistsInAnyLetterCase)
{
    // The first five names should match in their mixed letter cases; the .wav and .mp4 names
    // should stay out.
    for (const QString& name : {u"a.mp3"_s, u"b.MP2"_s, u"c.Mp1"_s, u"d.m3u"_s, u"e.PLS"_s, u"f.wav"_s, u"g.mp4"_s})
        testFiles.text(name, {});
    QStringList listed;
    runAdd([&](QFileDialog* dialog) {
        dialog->setDirectory(testFiles.folder());
        QDir folder(testFiles.folder());
        for (const QString& filter : dialog->nameFilters()) {
            // Cuts out what stands between the last opening bracket and the final closing one:
            // "Music (*.mp3 *.m3u)" would give "*.mp3 *.m3u", which is then split at the space.
            const QString patterns = filter.mid(filter.lastIndexOf(u'(') + 1).chopped(1);
            listed = folder.entryList(patterns.split(u' '), QDir::Files, QDir::Name);
        }
        dialog->reject();
    });
    EXPECT_EQ(listed, (QStringList{u"a.mp3"_s, u"b.MP2"_s, u"c.Mp1"_s, u"d.m3u"_s, u"e.PLS"_s}));
}

TEST_F(FileListTest, CancelledAddChangesNothing)
{
    Config->LastOpenFolder = testFiles.folder();
    runAdd([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(files().Count(), 0);
    EXPECT_EQ(Config->LastOpenFolder, testFiles.folder());
    // The hint goes away with an add, so its being visible shows that cancelling did not count as
    // one.
    EXPECT_TRUE(MainForm->DragHintPanel->isVisible());
    EXPECT_EQ(totalStatus(), u"Total 0 files, 0 secends(00:00:00) "_s);
}

TEST_F(FileListTest, RowsShowTheFileAndOwnTheirEntries)
{
    const QString song = testFiles.mp3(u"music/tone.mp3"_s, {u"-b"_s, u"128"_s}, 2.0);
    // This file exists and has a size but holds no audio, so its row must show 3000 bytes next to
    // a time of dashes.
    const QString text = testFiles.text(u"music/notes.mp3"_s, QByteArray(3000, 'x'));
    MainForm->AddFiles({song, text});
    ASSERT_EQ(files().Count(), 2);

    const QTreeWidgetItem* readable = view()->topLevelItem(0);
    EXPECT_EQ(readable->text(ColName), u"tone.mp3"_s);
    EXPECT_EQ(readable->text(ColTime), u"00:02"_s);
    EXPECT_EQ(readable->text(ColSize), FormatFileSize(QFileInfo(song).size()));
    EXPECT_EQ(readable->text(ColPath), testFiles.folder() + u"music/"_s);
    EXPECT_EQ(readable->text(ColState), QString());
    // The alignment value also carries vertical bits; the mask leaves the horizontal part for the
    // comparison.
    EXPECT_EQ(readable->textAlignment(ColTime) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(picture(readable->icon(ColName)), picture(ReadableRowIcon()));
    const TFileParam* entry = files().EntryAt(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Index, 0);
    EXPECT_EQ(entry->FileName, u"tone.mp3"_s);
    EXPECT_EQ(entry->FullPath, song);
    // The output path keeps the folder and base name and swaps the extension: music/tone.mp3 gives
    // music/tone.WAV.
    EXPECT_EQ(entry->WaveFile, testFiles.folder() + u"music/tone.WAV"_s);
    EXPECT_EQ(entry->Status, 0);
    EXPECT_EQ(entry->State, fsIdle);
    EXPECT_EQ(entry->Info.Duration, 2u);

    const QTreeWidgetItem* unreadable = view()->topLevelItem(1);
    EXPECT_EQ(unreadable->text(ColTime), u"- -"_s);
    EXPECT_EQ(unreadable->text(ColSize), FormatFileSize(3000));
    EXPECT_EQ(picture(unreadable->icon(ColName)), picture(UnreadableRowIcon()));
    // If both icons were drawn alike, the two picture checks above would prove nothing.
    EXPECT_NE(picture(ReadableRowIcon()), picture(UnreadableRowIcon()));
    EXPECT_EQ(files().EntryAt(1)->Index, 1);
    EXPECT_EQ(files().EntryAt(1)->Status, 3);

    // The unreadable row counts in the files, not in the seconds.
    EXPECT_EQ(totalStatus(), u"Total 2 files, 2 seconds(00:00:02)"_s);
    EXPECT_EQ(selectedStatus(), u"selected 0 files, 0 seconds(00:00:00)"_s);
}

TEST_F(FileListTest, PathsInTheListAlreadyAreSkippedSilently)
{
    const QStringList songs = someMp3s(2);
    // Covers both kinds of repeat: songs[0] twice within one call, and songs[1] again in a later
    // call. Two rows remain and no message is shown.
    MainForm->AddFiles({songs[0], songs[1], songs[0]});
    MainForm->AddFiles({songs[1]});
    EXPECT_EQ(files().Count(), 2);
    EXPECT_EQ(MainForm->FindFile(songs[1]), 1);
    EXPECT_EQ(MainForm->FindFile(testFiles.path(u"other.mp3"_s)), -1);
    // Another spelling is another path on Linux; the same letters in another case too.
    const QString upper = testFiles.copy(songs[0], u"SONG0.mp3"_s);
    // Paths are compared as text without resolving "./", so this spelling of song0.mp3 gets a row
    // although it names the same file.
    MainForm->AddFiles({testFiles.folder() + u"./song0.mp3"_s, upper});
#ifdef Q_OS_WIN
    EXPECT_EQ(files().Count(), 3);
#else
    // The two earlier rows plus both new spellings. Windows expects one fewer, since letter case
    // does not make a different path there.
    EXPECT_EQ(files().Count(), 4);
#endif
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileListTest, TheListHoldsAThousandRows)
{
    // Missing files make quick rows: each is read and shown as unreadable.
    QStringList missing;
    // Stops one row short of the limit, so the next add crosses it in the middle of its files.
    for (int i = 0; i < 999; ++i)
        missing << testFiles.path(u"gone/%1.mp3"_s.arg(i));
    MainForm->AddFiles(missing);
    ASSERT_EQ(files().Count(), 999);
    ASSERT_TRUE(boxes.shown.empty());

    const QStringList songs = someMp3s(3);
    MainForm->AddFiles(songs);
    // Three songs are offered and only the first fits: 999 + 1 = 1000. The other two are left out
    // with one message between them, not one each.
    EXPECT_EQ(files().Count(), 1000);
    EXPECT_EQ(files().EntryAt(999)->FullPath, songs[0]);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"You should never added more than 1000 files to MP3 list."_s);
    EXPECT_EQ(boxes.shown[0].caption, u"Information"_s);
    EXPECT_EQ(boxes.shown[0].icon, msgbox::Icon::Error);
    // The 999 unreadable rows count as files but add no time, which leaves the single song's one
    // second.
    EXPECT_EQ(totalStatus(), u"Total 1000 files, 1 seconds(00:00:01)"_s);

    // On a full list every further add brings its own message, so the recorder now holds two.
    MainForm->AddFiles({songs[2]});
    EXPECT_EQ(files().Count(), 1000);
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(FileListTest, TheLimitMessageComesOnceTheAddedRowsAreShown)
{
    QStringList missing;
    for (int i = 0; i < 1001; ++i)
        missing << testFiles.path(u"gone/%1.mp3"_s.arg(i));
    QString status;
    bool hintShown = true;
    msgbox::setAnswerer([&](const msgbox::Request&) {
        status = totalStatus();
        hintShown = MainForm->DragHintPanel->isVisible();
        return int(msgbox::mrOk);
    });
    MainForm->AddFiles(missing);
    EXPECT_EQ(files().Count(), 1000);
    EXPECT_EQ(status, u"Total 1000 files, 0 seconds(00:00:00)"_s);
    EXPECT_FALSE(hintShown);
}

TEST_F(FileListTest, DeleteTakesTheSelectedRowsOneAtATimeFromTheTop)
{
    MainForm->AddFiles(someMp3s(12));
    selectOnly({2, 5, 9});
    QList<std::pair<int, int>> removed;
    QObject::connect(view()->model(), &QAbstractItemModel::rowsAboutToBeRemoved,
                     [&](const QModelIndex&, int first, int last) { removed.append({first, last}); });
    MainForm->DeleteAction->trigger();
    EXPECT_EQ(removed, (QList<std::pair<int, int>>{{2, 2}, {4, 4}, {7, 7}}));
    EXPECT_EQ(files().Count(), 9);
    EXPECT_EQ(totalStatus(), u"Total 9 files, 9 seconds(00:00:09)"_s);
}

TEST_F(FileListTest, DropsTakeAcceptedFilesInOrderAndExpandPlaylists)
{
    const QStringList songs = someMp3s(3);
    const QString folder = testFiles.path(u"folder.mp3"_s);
    QDir().mkpath(folder);
    const QString wave = testFiles.text(u"sound.wav"_s, "RIFF");
    const QString list = testFiles.text(u"list.M3U"_s, "song2.mp3\r\nsound.wav\r\n");
    // A path far longer than 79 characters arrives whole.
    const QString longName = testFiles.copy(songs[0],
                                            u"a folder with a rather long name/"_s + QString(60, u'x') + u".mp3"_s);

    // The folder is skipped although its name ends in .mp3, the .wav is skipped both as a dropped
    // file and as a playlist line, and the web address is not a local file. The playlist is
    // expanded where it stands, so song2.mp3 comes between song1.mp3 and the long name. Its
    // upper-case extension and CRLF line ends must not matter.
    EXPECT_TRUE(drop(urlsOf({songs[1], folder, wave, list, longName}) << QUrl(u"https://example.org/a.mp3"_s)));
    EXPECT_EQ(rowNames(), (QStringList{u"song1.mp3"_s, u"song2.mp3"_s, QString(60, u'x') + u".mp3"_s}));
    EXPECT_EQ(files().EntryAt(2)->FullPath, longName);
    EXPECT_EQ(files().EntryAt(2)->Status, 0);
    EXPECT_FALSE(MainForm->DragHintPanel->isVisible());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileListTest, DragsOfLocalFilesAreAcceptedOthersNot)
{
    QMimeData local;
    // No file is created at this path: a local address is enough for the drag to be accepted, and
    // the remote one below is refused.
    local.setUrls({QUrl::fromLocalFile(testFiles.path(u"a.mp3"_s))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &local, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());

    QMimeData remote;
    remote.setUrls({QUrl(u"https://example.org/a.mp3"_s)});
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view()->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(FileListTest, AnM3uThatCannotBeOpenedEndsTheWholeDrop)
{
    const QStringList songs = someMp3s(2);
    const QString gone = testFiles.path(u"gone.m3u"_s);
    // Readable songs stand on both sides of the missing playlist, and neither gets a row.
    EXPECT_TRUE(drop(urlsOf({songs[0], gone, songs[1]})));
    EXPECT_EQ(files().Count(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Cannot open file "_s + gone);
    EXPECT_EQ(boxes.shown[0].caption, u"Error"_s);
    // The list goes on taking drops.
    EXPECT_TRUE(drop(urlsOf({songs[1]})));
    // Only the new drop appears; songs[0] from the failed one is not carried over.
    EXPECT_EQ(rowNames(), QStringList{u"song1.mp3"_s});
}

TEST_F(FileListTest, CommandLineAddsAsADropWould)
{
    const QStringList songs = someMp3s(2);
    testFiles.text(u"list.pls"_s, "[playlist]\nNumberOfEntries=1\nFile1=song1.mp3\n");
    const QString previous = QDir::currentPath();
    // The names are relative, so the working folder decides what they mean. It belongs to the
    // whole process and is put back straight after the call.
    ASSERT_TRUE(QDir::setCurrent(testFiles.folder()));
    MainForm->OpenCommandLineFiles({u"song0.mp3"_s, u"list.pls"_s, u"."_s, u"readme.txt"_s});
    QDir::setCurrent(previous);
    // The folder "." and readme.txt are passed over, and the .pls playlist gives song1.mp3.
    EXPECT_EQ(rowNames(), (QStringList{u"song0.mp3"_s, u"song1.mp3"_s}));
    EXPECT_EQ(files().EntryAt(0)->FullPath, songs[0]);
}

// Two files, 12.5 hours each at 8 kbit/s: a real stream's first frames, the rest of the file sparse.
QString LongFile(MpegTestFiles& testFiles, const QString& name)
{
    const QString path = testFiles.mp3(name, {u"-b"_s, u"8"_s, u"--resample"_s, u"8"_s, u"-m"_s, u"m"_s, u"-t"_s});
    QFile file(path);
    // The length follows from size and bit rate: 45,000,000 bytes * 8 / 8000 bits per second =
    // 45,000 seconds, or 12:30:00.
    EXPECT_TRUE(file.resize(45000000));
    return path;
}

TEST_F(FileListTest, TotalsGoPastADay)
{
    MainForm->AddFiles({LongFile(testFiles, u"a.mp3"_s), LongFile(testFiles, u"b.mp3"_s)});
    EXPECT_EQ(view()->topLevelItem(0)->text(ColTime), u"12:30:00"_s);
    // 2 * 45,000 = 90,000 seconds. The hours must run on to 25 and not wrap to 01:00:00 after a
    // day.
    EXPECT_EQ(totalStatus(), u"Total 2 files, 90000 seconds(25:00:00)"_s);
    selectOnly({0, 1});
    EXPECT_EQ(selectedStatus(), u"selected 2 files, 90000 seconds(25:00:00)"_s);
    // The panels keep their design widths at least, and show the whole text in the desktop's font.
    for (const QLabel* panel : MainForm->StatusPanels)
        EXPECT_GE(panel->width(),
                  std::max(panel->sizeHint().width(), Scaled(panel == MainForm->StatusPanels[0] ? 250 : 200)));
}

TEST_F(FileListTest, DeleteRemovesTheSelectedRowsAndLeavesTheHint)
{
    MainForm->AddFiles(someMp3s(4));
    // The rows are not adjacent on purpose: once row 1 is gone, the old row 3 sits at 2, so
    // deleting by stale numbers would hit the wrong row or none.
    selectOnly({1, 3});
    EXPECT_EQ(selectedStatus(), u"selected 2 files, 2 seconds(00:00:02)"_s);
    MainForm->DeleteAction->trigger();
    EXPECT_EQ(rowNames(), (QStringList{u"song0.mp3"_s, u"song2.mp3"_s}));
    EXPECT_EQ(selectedStatus(), u"selected 0 files, 0 seconds(00:00:00)"_s);
    EXPECT_EQ(totalStatus(), u"Total 2 files, 2 seconds(00:00:02)"_s);

    MainForm->DeleteAction->trigger(); // nothing selected: nothing happens
    EXPECT_EQ(files().Count(), 2);
    MainForm->SelectAllAction->trigger();
    MainForm->DeleteAction->trigger();
    EXPECT_EQ(files().Count(), 0);
    // Emptying the list by deletion does not bring the hint back; an add that leaves the list
    // empty does.
    EXPECT_FALSE(MainForm->DragHintPanel->isVisible());
}

TEST_F(FileListTest, ClearAllEmptiesTheListAndBothTotals)
{
    MainForm->AddFiles(someMp3s(3));
    selectOnly({0, 2});
    MainForm->ClearAction->trigger();
    EXPECT_EQ(files().Count(), 0);
    EXPECT_EQ(selectedStatus(), u"selected 0 files, 0 seconds(00:00:00)"_s);
    EXPECT_EQ(totalStatus(), u"Total 0 files, 0 seconds(00:00:00)"_s);
    EXPECT_FALSE(MainForm->DragHintPanel->isVisible());
    // An empty list after an add shows the hint again.
    MainForm->AddFiles({});
    EXPECT_TRUE(MainForm->DragHintPanel->isVisible());
}

TEST_F(FileListTest, SelectAllAndInvertSelection)
{
    MainForm->AddFiles(someMp3s(4));
    selectOnly({1});
    // Row 1 of four was selected, so inverting gives rows 0, 2 and 3.
    MainForm->InvertSelectAction->trigger();
    EXPECT_EQ(selectedStatus(), u"selected 3 files, 3 seconds(00:00:03)"_s);
    EXPECT_FALSE(files().IsSelected(1));

    MainForm->SelectAllAction->trigger();
    EXPECT_EQ(selectedStatus(), u"selected 4 files, 4 seconds(00:00:04)"_s);
    // With every row selected, Select all changes and refreshes nothing.
    MainForm->StatusPanels[0]->setText(u"untouched"_s);
    // The marker text in the selection panel would be overwritten by any refresh, so finding it
    // again proves that none took place.
    MainForm->SelectAllAction->trigger();
    EXPECT_EQ(selectedStatus(), u"untouched"_s);

    MainForm->InvertSelectAction->trigger();
    EXPECT_EQ(selectedStatus(), u"selected 0 files, 0 seconds(00:00:00)"_s);
}

TEST_F(FileListTest, PlayPicksTheFirstSelectedReadableRow)
{
    const QStringList songs = someMp3s(2);
    const QString text = testFiles.text(u"text.mp3"_s, "not audio");
    MainForm->AddFiles({text, songs[0], songs[1]});
    EXPECT_EQ(files().PlaybackPick(), nullptr); // nothing selected
    selectOnly({0});
    EXPECT_EQ(files().PlaybackPick(), nullptr); // only an unreadable row
    // The order of selecting does not count, the row order does: row 0 is unreadable and passed
    // over, and row 1, songs[0], comes before row 2.
    selectOnly({0, 2, 1});
    ASSERT_NE(files().PlaybackPick(), nullptr);
    EXPECT_EQ(files().PlaybackPick()->FullPath, songs[0]);
}

// An adder on a list of its own, with a stand-in for the reader that the test sets.
class FileAdderTest : public ::testing::Test {
protected:
    MessageBoxRecorder boxes;
    MpegTestFiles testFiles;
    QTreeWidget view;
    FileList list{&view};
    TMPEGAudio reader;
    std::function<TFileParam(const QString&)> readEntry;
    int rowsShown = 0;
    FileAdder adder{list, [this](const QString& path) { return readEntry(path); }, nullptr, [this] { ++rowsShown; }};
};

TEST_F(FileAdderTest, FailedFilesAreSkippedAndListedOnceAfterTheAdd)
{
    const QString good = testFiles.mp3(u"good.mp3"_s);
    const QString bad1 = testFiles.copy(good, u"bad1.mp3"_s);
    const QString bad2 = testFiles.copy(good, u"bad2.mp3"_s);
    readEntry = [&](const QString& path) {
        if (path != good)
            throw std::runtime_error("read failed");
        return ReadFileEntry(reader, path);
    };
    // Reports success although two of the three reads throw. The failures are gathered and shown
    // in one box, a line per path in the order given, without the exception's own text.
    EXPECT_TRUE(adder.AddFiles({bad1, good, bad2}));
    EXPECT_EQ(list.Count(), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, u"Error read file: "_s + bad1 + u"\nError read file: "_s + bad2);
    EXPECT_EQ(boxes.shown[0].caption, u"Error"_s);
}

TEST_F(FileAdderTest, PathsGivenDuringAnAddJoinIt)
{
    const QString first = testFiles.mp3(u"first.mp3"_s);
    const QString dropped = testFiles.copy(first, u"dropped.mp3"_s);
    const QString last = testFiles.copy(first, u"last.mp3"_s);
    // Starts as true so that the check below fails if the inner call never happens.
    bool joined = true;
    readEntry = [&](const QString& path) {
        // Calls the adder again from inside its own read. The inner call returns false at once and
        // only hands over its path; the outer call does the adding. The test on the path keeps
        // this from repeating for the other files.
        if (path == first)
            joined = adder.AddFiles({dropped}); // as a drop handled while the file is read
        return ReadFileEntry(reader, path);
    };
    EXPECT_TRUE(adder.AddFiles({first, last}));
    EXPECT_FALSE(joined);
    ASSERT_EQ(list.Count(), 3);
    // The late path goes behind those already waiting, so the order is first, last, dropped.
    EXPECT_EQ(list.EntryAt(1)->FullPath, last);
    EXPECT_EQ(list.EntryAt(2)->FullPath, dropped);
}

} // namespace
