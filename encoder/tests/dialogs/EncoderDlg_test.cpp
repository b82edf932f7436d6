// The main dialog offscreen, with the real engine and codec on real wave files.
#include "dialogs/EncoderDlg.h"

#include "acm/LameCodecDriver.h"
#include "acm/tests/FakeDrivers.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/ResourceIds.h"
#include "engine/Layer3Encoder.h"
#include "engine/StringTable.h"
#include "testing/ReadGate.h"
#include "testing/WaveCheck.h"
#include "tests/dialogs/DialogRecorders.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class EncoderDlgTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Beep and the file argument are set before OnInitDialog(), as the argument's selection is
    // posted from the start-up and not made at once. A second call in the same test replaces the
    // dialog but keeps the engine and its settings.
    void start(const QString& commandLineInput = {})
    {
        dialog = std::make_unique<CEncoderDlg>(engine, conversionDir);
        dialog->SetBeep(false);
        dialog->SetCommandLineInput(commandLineInput);
        dialog->OnInitDialog();
        dialog->show();
    }

    // Finds a control by the object name made from its resource number. The check is an EXPECT
    // because gtest's fatal assertions can't be used in a function that returns a value.
    template <typename Widget = QWidget>
    Widget* control(int id) const
    {
        auto* widget = dialog->findChild<Widget*>(ControlName(id));
        EXPECT_TRUE(widget) << "no control " << id;
        return widget;
    }
    QAction* item(int id) const { return control<QAction>(id); }
    QString text(int id) const { return control<QLabel>(id)->text(); }
    QString path(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }
    QString stereoWave(const QString& name, double seconds = 1)
    {
        return QDir::toNativeSeparators(makeWave(dir, name, 44100, 2, 16, seconds));
    }
    // Turns the event loop until the run is over and gives false if that takes more than 120
    // seconds. A cancelled run needs this wait too, since cancelling only asks it to stop.
    bool waitForEnd()
    {
        return QTest::qWaitFor([&] { return !dialog->IsRunning(); }, 120000);
    }
    // Files dropped from a file manager.
    void drop(const QStringList& files)
    {
        // The events point to this object and don't own it, so it has to outlive both of them.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(QUrl::fromLocalFile(file));
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.get(), &enter);
        // Expected in every state, even during a run: there the files are ignored at the drop, not
        // refused on entering.
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers directly, so callers can check the labels as soon as drop()
        // returns.
        QCoreApplication::sendEvent(dialog.get(), &dropped);
    }

    // What a state of the dialog should look like. The flags stand in the order of the checks
    // below, and encodeText is the text of the button that both starts and cancels a run.
    struct Enabled {
        bool selectInput, setOutput, encode, preview, list;
        const char* encodeText;
    };
    // Compares the controls with one state; the state's name is added to a failure, since several
    // calls in one test share these lines. Select Input is checked as a button and as a menu item,
    // which must agree.
    void expectEnabled(const Enabled& expected, const char* state) const
    {
        EXPECT_EQ(control(IdcSelectInput)->isEnabled(), expected.selectInput) << state;
        EXPECT_EQ(item(IdmSelectInput)->isEnabled(), expected.selectInput) << state;
        EXPECT_EQ(control(IdcSetOutput)->isEnabled(), expected.setOutput) << state;
        EXPECT_EQ(control(IdcEncode)->isEnabled(), expected.encode) << state;
        EXPECT_EQ(control<QPushButton>(IdcEncode)->text(), QString::fromLatin1(expected.encodeText)) << state;
        EXPECT_EQ(control(IdcPreview)->isEnabled(), expected.preview) << state;
        EXPECT_EQ(control(IdcFormatList)->isEnabled(), expected.list) << state;
        // Not part of Enabled because it doesn't depend on the state: the ISDN button goes by the
        // codec's edition, and the three menu items stay usable even during a run.
        EXPECT_TRUE(control(IdcIsdn)->isEnabled()) << state;
        for (int id : {IdmWriteWaves, IdmBeep, IdmConversionDir})
            EXPECT_TRUE(item(id)->isEnabled()) << state;
    }

    // Members are destroyed in reverse order, so the dialog goes first, while the engine and the
    // conversion folder it works on still exist. The temporary folder goes last, after everything
    // that may have a file open in it.
    QTemporaryDir dir;
    MessageBoxRecorder messages;
    CLayer3Encoder engine;
    QString conversionDir;
    std::unique_ptr<CEncoderDlg> dialog;
};

TEST_F(EncoderDlgTest, StartsWithNoInputTheModemPresetAndTheCodecsEditionInTheCaption)
{
    // Set before the dialog is built, so the unchecked menu item below shows that the dialog takes
    // the setting from the engine.
    engine.SetWriteWave(0);
    start();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quenby Orvello (Professional)"));
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(text(IdcInputPath), QStringLiteral("No file selected yet."));
    // A lone "-" stands for a value that isn't known yet; the input path has a sentence of its own
    // instead.
    for (int id : {IdcInputFormat, IdcOutputPath, IdcOutputFormat})
        EXPECT_EQ(text(id), QStringLiteral("-")) << id;
    EXPECT_TRUE(control<QRadioButton>(IdcModem)->isChecked());
    EXPECT_FALSE(item(IdmWriteWaves)->isChecked());
    EXPECT_FALSE(item(IdmBeep)->isChecked());
    // The list is filled from the input's possible formats, so without an input it has no entries
    // and no format can be selected.
    EXPECT_EQ(control<QComboBox>(IdcFormatList)->count(), 0);
    expectEnabled({true, false, false, false, false, "Encode"}, "no input");

    const struct {
        int id;
        const char* text;
    } menu[] = {{IdmSelectInput, "&Select Input File"},
                {IdmExit, "E&xit"},
                {IdmWriteWaves, "&Write RIFF/WAV-Format Files"},
                {IdmBeep, "&Beep When Done"},
                {IdmConversionDir, "&Set Conversion Directory"},
                {IdmHelpContents, "&Using Orvello..."},
                {IdmHelpOnHelp, "Using &Help..."},
                {IdmAbout, "About &Orvello"},
                {IdmCodecAbout, "About MPEG Layer-3 Audio &Codec"}};
    for (const auto& entry : menu)
        EXPECT_EQ(item(entry.id)->text(), QString::fromLatin1(entry.text));
    // Every control can be told apart by a screen reader.
    for (QWidget* widget : dialog->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^id\\d+$"))))
        EXPECT_FALSE(widget->accessibleName().isEmpty() && widget->property("text").toString().isEmpty())
            << widget->objectName().toStdString();
}

TEST_F(EncoderDlgTest, TheThreeStatesEnableTheirControls)
{
    start();
    // Twenty seconds of sound, so that the run is still going when the running state is checked.
    const QString input = stereoWave(QStringLiteral("song.wav"), 20);
    dialog->SelectInput(input);
    expectEnabled({true, true, true, true, true, "Encode"}, "input selected");
    dialog->StartEncode();
    ASSERT_TRUE(dialog->IsRunning());
    expectEnabled({false, false, true, false, true, "CANCEL"}, "running");
    // The click only requests the end. The controls are compared again after the wait, when the
    // button must read "Encode" once more.
    control<QPushButton>(IdcEncode)->click(); // CANCEL
    ASSERT_TRUE(waitForEnd());
    expectEnabled({true, true, true, true, true, "Encode"}, "after the run");

    // A failure makes the engine forget its input; the controls stay as they were and do nothing.
    writeAll(path(QStringLiteral("broken.wav")), "RIFF....AVI ");
    dialog->SelectInput(path(QStringLiteral("broken.wav")));
    EXPECT_EQ(textsOf(messages).back(), StringTableText(IdsCorruptInput));
    EXPECT_EQ(text(IdcInputPath), input);
    expectEnabled({true, true, true, true, true, "Encode"}, "input forgotten");
    // The count is kept because the next StartEncode() must do nothing at all: neither start a run
    // nor show another message.
    const auto shown = messages.shown.size();
    dialog->StartEncode();
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(messages.shown.size(), shown);
}

TEST_F(EncoderDlgTest, PresetsAndTheListChooseTheFormat)
{
    start();
    dialog->SelectInput(stereoWave(QStringLiteral("song.wav")));
    EXPECT_EQ(text(IdcInputFormat), QStringLiteral("44100Hz Stereo PCM"));
    auto* list = control<QComboBox>(IdcFormatList);
    // The list must mirror the engine's formats index by index, because the dialog's selected
    // index is later compared with the engine's.
    ASSERT_EQ(list->count(), engine.FormatCount());
    for (int i = 0; i < list->count(); ++i)
        EXPECT_EQ(list->itemText(i), engine.FormatName(i));
    const struct {
        int id;
        const char* format;
    } presets[] = {{IdcModem, "24 kBit/s, 8,000 Hz, Stereo"},
                   {IdcLowestRate, "8 kBit/s, 8,000 Hz, Mono"},
                   {IdcIsdn, "112 kBit/s, 44,100 Hz, Stereo"}};
    for (const auto& preset : presets) {
        // The modem preset is already checked at the start, so its format must appear without a
        // click. That covers the choice made by SelectInput() itself, while the other two cover
        // the click.
        if (preset.id != IdcModem)
            control<QRadioButton>(preset.id)->click();
        EXPECT_EQ(text(IdcOutputFormat), QString::fromLatin1(preset.format));
        EXPECT_EQ(list->currentText(), QString::fromLatin1(preset.format));
        EXPECT_EQ(dialog->SelectedFormatIndex(), list->currentIndex());
    }
    // A choice in the list checks the button beside it.
    const int chosen = list->findText(QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
    ASSERT_GE(chosen, 0);
    list->setCurrentIndex(chosen);
    // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so the
    // test sends the signal itself. Without it the From List button would not be checked.
    emit list->activated(chosen);
    EXPECT_TRUE(control<QRadioButton>(IdcFromList)->isChecked());
    EXPECT_EQ(dialog->SelectedFormatIndex(), chosen);
    EXPECT_EQ(text(IdcOutputFormat), QStringLiteral("128 kBit/s, 44,100 Hz, Stereo"));
    // A new input keeps the list's choice by index.
    dialog->SelectInput(stereoWave(QStringLiteral("other.wav")));
    EXPECT_TRUE(control<QRadioButton>(IdcFromList)->isChecked());
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(dialog->SelectedFormatIndex(), 0);

    // An input the codec can't convert: an empty list and "-".
    writeAll(path(QStringLiteral("fast.wav")),
             riffFile("WAVE", {Chunk("fmt ", pcmFmt(96000, 2, 16)), Chunk("data", QByteArray(400, 0))}));
    // The file is sound PCM, but at 96000 Hz the engine has no format for it. It is accepted as
    // input all the same, and the lack shows up in the empty list and, on StartEncode(), in a
    // message.
    dialog->SelectInput(path(QStringLiteral("fast.wav")));
    EXPECT_EQ(list->count(), 0);
    // A preset clicked while the list is empty must find no format and leave "-", not the text of
    // the previous input.
    control<QRadioButton>(IdcModem)->click();
    EXPECT_EQ(text(IdcOutputFormat), QStringLiteral("-"));
    dialog->StartEncode();
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(textsOf(messages).back(), StringTableText(IdsNoFormats));
}

TEST_F(EncoderDlgTest, NamesTheOutputAsTheRulesSay)
{
    start();
    const QString wav = stereoWave(QStringLiteral("b.wav"));
    const QString upper = path(QStringLiteral("c.WAV"));
    const QString snd = path(QStringLiteral("d.snd"));
    // Both copies have the same content as b.wav, so differences in the output names come from the
    // input names alone.
    QFile::copy(wav, upper);
    QFile::copy(wav, snd);
    const QString out = path(QStringLiteral("out"));
    QDir().mkpath(out);
    // Beside the input, wave output gets " Layer-3" added, as b.wav would otherwise be its own
    // output; raw output has another extension and needs no addition. An extension other than wav
    // is kept as part of the name: d.snd becomes d.snd.mp3. A wav extension keeps its case, so
    // c.WAV gives "c Layer-3.WAV". In a conversion folder the addition is dropped: out/b.wav.
    const struct {
        QString input, folder;
        int writeWave;
        QString output;
    } cases[] = {
        {wav, {}, 0, path(QStringLiteral("b.mp3"))},
        {wav, {}, 1, path(QStringLiteral("b Layer-3.wav"))},
        {upper, {}, 1, path(QStringLiteral("c Layer-3.WAV"))},
        {snd, {}, 0, path(QStringLiteral("d.snd.mp3"))},
        {snd, {}, 1, path(QStringLiteral("d.snd Layer-3.wav"))},
        {wav, out, 0, path(QStringLiteral("out/b.mp3"))},
        {wav, out, 1, path(QStringLiteral("out/b.wav"))},
    };
    for (const auto& c : cases) {
        conversionDir = c.folder;
        // The menu item is a toggle, so it is triggered only when the engine's setting differs
        // from the case. It must happen before SelectInput(), which makes the name afresh; a
        // toggle afterwards would merely swap the extension of the name already there.
        if (engine.GetWriteWave() != c.writeWave)
            item(IdmWriteWaves)->trigger();
        dialog->SelectInput(c.input);
        EXPECT_EQ(text(IdcOutputPath), c.output) << c.input.toStdString() << " in " << c.folder.toStdString();
        EXPECT_EQ(engine.GetOutputName(), c.output);
    }

    // The toggle changes the extension only; a " Layer-3" stays.
    conversionDir.clear();
    // The last case left wave output on, so this gives "b Layer-3.wav", and the toggle turns it
    // into "b Layer-3.mp3" rather than the "b.mp3" a fresh selection would give.
    dialog->SelectInput(wav);
    item(IdmWriteWaves)->trigger();
    EXPECT_EQ(engine.GetWriteWave(), 0);
    EXPECT_FALSE(item(IdmWriteWaves)->isChecked());
    EXPECT_EQ(text(IdcOutputPath), path(QStringLiteral("b Layer-3.mp3")));
    // From raw to wave beside the input the name is the input's own: the run is refused.
    dialog->SelectInput(wav);
    EXPECT_EQ(text(IdcOutputPath), path(QStringLiteral("b.mp3")));
    item(IdmWriteWaves)->trigger();
    EXPECT_EQ(text(IdcOutputPath), wav);
    // Kept to show that the refused run has not opened the input for writing: the bytes must be
    // the same afterwards.
    const QByteArray before = readAll(wav);
    dialog->StartEncode();
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(textsOf(messages).back(), StringTableText(IdsOutputIsInput));
    EXPECT_EQ(readAll(wav), before);
    // A dot in a folder's name is no extension.
    QDir().mkpath(path(QStringLiteral("a.d")));
    const QString plain = path(QStringLiteral("a.d/plain"));
    QFile::copy(wav, plain);
    // Wave output is on again here. Looking for the last dot in the whole path would find the one
    // in "a.d" and cut the name there; the expected name keeps "plain" whole.
    dialog->SelectInput(plain);
    EXPECT_EQ(text(IdcOutputPath), path(QStringLiteral("a.d/plain Layer-3.wav")));
    item(IdmWriteWaves)->trigger();
    EXPECT_EQ(text(IdcOutputPath), path(QStringLiteral("a.d/plain Layer-3.mp3")));
}

TEST_F(EncoderDlgTest, ARunToTheEndWritesTheWholeInput)
{
    start();
    const QString input = stereoWave(QStringLiteral("song.wav"), 3);
    dialog->SelectInput(input);
    auto* progress = control<QProgressBar>(IdcProgress);
    int highest = 0;
    // The bar is back at 0 when the run is over, so its progress can only be seen by noting the
    // highest value on the way.
    QObject::connect(progress, &QProgressBar::valueChanged, progress,
                     [&](int value) { highest = std::max(highest, value); });
    control<QPushButton>(IdcEncode)->click();
    ASSERT_TRUE(dialog->IsRunning());
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_GT(highest, 0);
    EXPECT_EQ(progress->value(), 0);

    const QString output = path(QStringLiteral("song Layer-3.wav"));
    const auto riff = parseRiffOutput(readAll(output));
    ASSERT_TRUE(riff);
    // The modem preset is still selected, which encodes at 8,000 Hz in stereo, so the input is
    // brought to that rate and channel count before the lengths are compared.
    const auto reference = referenceOf(input, 8000, 2);
    const auto decoded = decodeWithMpg123(output);
    ASSERT_TRUE(reference && decoded);
    EXPECT_EQ(decoded->channels, 2);
    EXPECT_GE(decoded->frames(), reference->frames());
    // The lower bound shows that no end of the input is lost. The upper one allows 2 * 576 + 1105
    // = 2257 extra frames, about 0.28 seconds at 8,000 Hz.
    EXPECT_LE(decoded->frames(), reference->frames() + 2 * 576 + 1105);
}

TEST_F(EncoderDlgTest, TheInputsTagsAlwaysGoIntoTheOutput)
{
    start();
    const QByteArray samples = WalkRiff(readAll(stereoWave(QStringLiteral("s.wav"), 1))).back().data;
    const QString input = path(QStringLiteral("tagged.wav"));
    writeAll(input, riffFile("WAVE", {{"fmt ", pcmFmt(44100, 2, 16)},
                                      {"LIST", riffFile("INFO", {{"INAM", "Zwölf Bäume"}}).mid(8)},
                                      {"data", samples}}));
    dialog->SelectInput(input);
    control<QPushButton>(IdcEncode)->click();
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(WaveCheck::Of(path(QStringLiteral("tagged Layer-3.wav"))).info.value("INAM"),
              QStringLiteral("Zwölf Bäume").toUtf8());
}

TEST_F(EncoderDlgTest, CancelLeavesAValidShorterFile)
{
    start();
    const QString input = QDir::toNativeSeparators(
        makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, 120, {QStringLiteral("pinknoise")}));
    dialog->SelectInput(input);
    control<QRadioButton>(IdcIsdn)->click();
    ReadGate gate({{input, QFileInfo(input).size() / 4}}); // the run waits a quarter of the way in
    gate.arm();
    control<QPushButton>(IdcEncode)->click();
    ASSERT_TRUE(gate.waitUntilHeld());
    ASSERT_TRUE(dialog->IsRunning());
    control<QPushButton>(IdcEncode)->click();
    gate.open();
    ASSERT_TRUE(waitForEnd());
    EXPECT_TRUE(messages.shown.empty());
    const QByteArray file = readAll(path(QStringLiteral("long Layer-3.wav")));
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_GT(riff->dataSize, 0u);
    EXPECT_LT(riff->dataSize, 120u * 14000 / 2);
    const auto decoded = decodeWithMpg123(path(QStringLiteral("long Layer-3.wav")));
    ASSERT_TRUE(decoded);
    EXPECT_LT(decoded->frames(), 60u * 44100);
    EXPECT_GT(riff->factValue, 0u) << "the frames encoded, not the whole input's";
    EXPECT_LE(riff->factValue, decoded->frames());
}

TEST_F(EncoderDlgTest, ClosingDuringARunCancelsItAndEndsOnceTheOutputIsClosed)
{
    start();
    const QString input = QDir::toNativeSeparators(
        makeWave(dir, QStringLiteral("long.wav"), 44100, 2, 16, 120, {QStringLiteral("pinknoise")}));
    dialog->SelectInput(input);
    control<QRadioButton>(IdcIsdn)->click();
    ReadGate gate(QStringList{input}); // the run waits halfway
    gate.arm();
    dialog->StartEncode();
    ASSERT_TRUE(gate.waitUntilHeld());
    ASSERT_TRUE(dialog->IsRunning());
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog waits for the run";
    gate.open();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(finished.first().first().toInt(), int(QDialog::Rejected));
    EXPECT_FALSE(dialog->IsRunning());
    const QByteArray file = readAll(path(QStringLiteral("long Layer-3.wav")));
    const auto riff = parseRiffOutput(file);
    ASSERT_TRUE(riff);
    EXPECT_EQ(riff->riffSize, std::uint32_t(file.size() - 8));
    EXPECT_LT(riff->dataSize, 120u * 14000 * 3 / 4) << "the run was cut short";
}

TEST_F(EncoderDlgTest, AFileArgumentIsSelectedAtOnceReusedAndEndsTheProgramAfterItsRun)
{
    // Both ways a run can end must close the dialog. The cancelled pass uses 60 seconds of sound
    // so that the click comes before the end, the other one second.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "to the end");
        const QString input = stereoWave(cancelled ? QStringLiteral("b.wav") : QStringLiteral("a.wav"),
                                         cancelled ? 60 : 1);
        // Fails the test if a chooser appears, and rejects it so that the test isn't left waiting
        // in it.
        ChooserDriver noChooser([](CCustomFileDlg& chooser) {
            ADD_FAILURE() << "a chooser was shown";
            chooser.reject();
        });
        start(input);
        // start() has returned without turning the event loop, so the posted selection has not
        // been carried out yet.
        EXPECT_EQ(text(IdcInputPath), QStringLiteral("No file selected yet."));
        QTRY_COMPARE(text(IdcInputPath), input); // the posted Select Input
        // Another file dropped in the meantime: Select Input takes the argument again.
        drop({stereoWave(QStringLiteral("dropped.wav"))});
        EXPECT_NE(text(IdcInputPath), input);
        // The argument is not used up by its first selection: the button takes it again instead of
        // showing a chooser.
        control<QPushButton>(IdcSelectInput)->click();
        EXPECT_EQ(text(IdcInputPath), input);
        EXPECT_EQ(noChooser.shown, 0);

        QSignalSpy finished(dialog.get(), &QDialog::finished);
        dialog->StartEncode();
        ASSERT_TRUE(dialog->IsRunning());
        if (cancelled)
            control<QPushButton>(IdcEncode)->click();
        // finished() must come by itself in both passes, as nothing here closes the dialog.
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(messages.shown.empty());
    }
}

TEST_F(EncoderDlgTest, AFileArgumentThatCannotBeOpenedIsReportedOnEverySelectInput)
{
    const QString missing = path(QStringLiteral("missing.wav"));
    ChooserDriver noChooser([](CCustomFileDlg& chooser) { chooser.reject(); });
    start(missing);
    // The selection is posted, so the message appears only after the event loop has turned.
    QTRY_COMPARE(messages.shown.size(), std::size_t(1));
    EXPECT_EQ(messages.shown[0].text, StringTableText(IdsInputNotOpened));
    EXPECT_EQ(messages.shown[0].icon, msgbox::Icon::Warning);
    EXPECT_EQ(messages.shown[0].buttons, msgbox::Buttons::Ok);
    // The message box is titled with the program's file name without its extension, not with the
    // dialog's caption.
    EXPECT_EQ(messages.shown[0].caption, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // The failed argument is kept, so this reports the same file again and still shows no chooser.
    item(IdmSelectInput)->trigger();
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(noChooser.shown, 0);
    expectEnabled({true, false, false, false, false, "Encode"}, "no input");
}

TEST_F(EncoderDlgTest, DropsSelectEveryFileInTurnAndAreIgnoredDuringARun)
{
    start();
    const QString first = stereoWave(QStringLiteral("first.wav"));
    const QString last = QDir::toNativeSeparators(makeWave(dir, QStringLiteral("last.wav"), 22050, 1, 16, 1));
    writeAll(path(QStringLiteral("text.wav")), "not a wave file");
    // A long path: no part of it is cut.
    const QString deep = path(QString(120, u'x') + QStringLiteral("/") + QString(120, u'y')
                              + QStringLiteral("/long.wav"));
    // The part below the temporary folder is already 120 + 1 + 120 + 9 = 250 characters long,
    // while each folder name by itself stays within what file systems accept.
    QDir().mkpath(QFileInfo(deep).path());
    QFile::copy(first, deep);
    // Files that fail stand between and after good ones. Each failure gives its message and the
    // next file is still tried; as missing.wav fails last, the label keeps the last file that
    // could be opened.
    drop({first, path(QStringLiteral("text.wav")), last, path(QStringLiteral("missing.wav"))});
    EXPECT_EQ(text(IdcInputPath), last);
    EXPECT_EQ(text(IdcInputFormat), QStringLiteral("22050Hz Mono PCM"));
    EXPECT_EQ(textsOf(messages),
              (std::vector<QString>{StringTableText(IdsCorruptInput), StringTableText(IdsInputNotOpened)}));
    drop({deep});
    EXPECT_EQ(text(IdcInputPath), deep);

    dialog->SelectInput(stereoWave(QStringLiteral("long.wav"), 60));
    dialog->StartEncode();
    ASSERT_TRUE(dialog->IsRunning());
    // The label must still name long.wav: replacing the input now would pull it away from the run.
    drop({first});
    EXPECT_EQ(text(IdcInputPath), path(QStringLiteral("long.wav")));
    dialog->OnEncode();
    // The run has to be over before the fixture destroys the dialog and the engine.
    ASSERT_TRUE(waitForEnd());
}

TEST_F(EncoderDlgTest, SetOutputAsksForTheOutputFormsFile)
{
    start();
    dialog->SelectInput(stereoWave(QStringLiteral("song.wav")));
    {
        OutputChooserAnswer answer(path(QStringLiteral("chosen.wav")));
        control<QPushButton>(IdcSetOutput)->click();
        ASSERT_EQ(answer.asked.size(), 1u);
        EXPECT_EQ(answer.asked[0].filters,
                  (QStringList{QStringLiteral("Waveform Files (*.wav)"), QStringLiteral("All Files (*)")}));
        EXPECT_EQ(answer.asked[0].defaultSuffix, QStringLiteral("wav"));
        EXPECT_EQ(text(IdcOutputPath), path(QStringLiteral("chosen.wav")));
        EXPECT_EQ(engine.GetOutputName(), path(QStringLiteral("chosen.wav")));
    }
    // Switching to raw output changes both what the chooser offers next and the name chosen
    // before, from chosen.wav to chosen.mp3.
    item(IdmWriteWaves)->trigger();
    OutputChooserAnswer cancelled(std::nullopt);
    control<QPushButton>(IdcSetOutput)->click();
    ASSERT_EQ(cancelled.asked.size(), 1u);
    EXPECT_EQ(cancelled.asked[0].filters,
              (QStringList{QStringLiteral("Layer-3 Files (*.mp3)"), QStringLiteral("All Files (*)")}));
    EXPECT_EQ(cancelled.asked[0].defaultSuffix, QStringLiteral("mp3"));
    // The extension comes from the toggle. The cancelled chooser has changed nothing.
    EXPECT_EQ(text(IdcOutputPath), path(QStringLiteral("chosen.mp3")));
}

TEST_F(EncoderDlgTest, TheInputChooserSelectsTheFileChosenInIt)
{
    start();
    const QString input = stereoWave(QStringLiteral("song.wav"));
    ChooserDriver driver([&](CCustomFileDlg& chooser) {
        EXPECT_EQ(chooser.fileMode(), QFileDialog::ExistingFile);
        EXPECT_TRUE(chooser.testOption(QFileDialog::DontUseNativeDialog));
        chooser.selectFile(input);
        chooser.accept();
    });
    item(IdmSelectInput)->trigger();
    EXPECT_EQ(driver.shown, 1);
    EXPECT_EQ(text(IdcInputPath), input);
    ChooserDriver cancel([](CCustomFileDlg& chooser) { chooser.reject(); });
    control<QPushButton>(IdcSelectInput)->click();
    EXPECT_EQ(text(IdcInputPath), input);
}

TEST_F(EncoderDlgTest, TheChoosersStartInTheInputsFolderElseInTheFolderLastLeft)
{
    start();
    const QString left = path(QStringLiteral("left"));
    const QString inputs = path(QStringLiteral("inputs"));
    QDir().mkpath(left);
    QDir().mkpath(inputs);
    const QString input = stereoWave(QStringLiteral("inputs/song.wav"));
    QStringList started;
    const auto startedIn = [&](CCustomFileDlg& chooser) {
        started << QDir::toNativeSeparators(chooser.directory().absolutePath());
    };
    {
        // No input: the home folder at first, then the folder the chooser was left in, whichever chooser.
        ChooserDriver leave([&](CCustomFileDlg& chooser) {
            startedIn(chooser);
            chooser.setDirectory(left);
            chooser.reject();
        });
        item(IdmSelectInput)->trigger();
        item(IdmConversionDir)->trigger();
    }
    EXPECT_EQ(started, (QStringList{QDir::toNativeSeparators(QDir::homePath()), left}));
    {
        ChooserDriver choose([&](CCustomFileDlg& chooser) {
            startedIn(chooser);
            chooser.selectFile(input);
            chooser.accept();
        });
        item(IdmSelectInput)->trigger();
    }
    ASSERT_EQ(text(IdcInputPath), input);
    // With an input, its folder.
    ChooserDriver cancel([&](CCustomFileDlg& chooser) {
        startedIn(chooser);
        chooser.reject();
    });
    item(IdmSelectInput)->trigger();
    item(IdmConversionDir)->trigger();
    OutputChooserAnswer answer(std::nullopt);
    control<QPushButton>(IdcSetOutput)->click();
    EXPECT_EQ(started, (QStringList{QDir::toNativeSeparators(QDir::homePath()), left, left, inputs, inputs}));
    ASSERT_EQ(answer.asked.size(), 1u);
    EXPECT_EQ(QDir::toNativeSeparators(answer.asked[0].startFolder), inputs);
}

TEST_F(EncoderDlgTest, TheDialogHasAFixedSizeASystemMenuAndAMinimiseBoxButNoMaximiseBox)
{
    start();
    for (const Qt::WindowType with : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                      Qt::WindowCloseButtonHint})
        EXPECT_TRUE(dialog->windowFlags() & with) << with;
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize size = dialog->size();
    EXPECT_EQ(dialog->minimumSize(), size);
    EXPECT_EQ(dialog->maximumSize(), size);
    // An input with its long path and the codec's format names leaves it as it was.
    QDir().mkpath(path(QStringLiteral("a folder with a rather long name, to make the path wider than the line")));
    dialog->SelectInput(stereoWave(QStringLiteral("a folder with a rather long name, to make the path wider than the line/song.wav")));
    ASSERT_GT(control<QComboBox>(IdcFormatList)->count(), 0);
    QCoreApplication::processEvents(); // the layout's turn
    dialog->resize(size * 2);
    EXPECT_EQ(dialog->size(), size);
}

TEST_F(EncoderDlgTest, TheFolderChooserRefusesOpenAndEnterAndChooseSetsTheFolder)
{
    start();
    dialog->SelectInput(stereoWave(QStringLiteral("song.wav")));
    const QString target = path(QStringLiteral("target"));
    QDir().mkpath(target);
    {
        // Goes to the target folder and then cancels: moving about in the chooser must not set the
        // conversion folder by itself.
        ChooserDriver cancel([&](CCustomFileDlg& chooser) {
            chooser.setDirectory(target);
            chooser.reject();
        });
        item(IdmConversionDir)->trigger();
        EXPECT_EQ(cancel.shown, 1);
        EXPECT_TRUE(conversionDir.isEmpty());
        EXPECT_EQ(text(IdcOutputPath), path(QStringLiteral("song Layer-3.wav")));
    }
    ChooserDriver choose([&](CCustomFileDlg& chooser) {
        for (const char* hidden : {"fileNameEdit", "fileNameLabel", "fileTypeCombo", "fileTypeLabel"})
            EXPECT_TRUE(chooser.findChild<QWidget*>(QLatin1String(hidden))->isHidden()) << hidden;
        chooser.setDirectory(target);
        // For a folder, accept() must not close the chooser, so Open and Enter leave it visible
        // and Choose is the one way tried here that takes the folder.
        chooser.accept(); // the Open button
        QTest::keyClick(&chooser, Qt::Key_Return);
        EXPECT_TRUE(chooser.isVisible()) << "Open and Enter do nothing";
        chooser.findChild<QPushButton*>(ControlName(IdcChoose))->click();
    });
    item(IdmConversionDir)->trigger();
    EXPECT_EQ(conversionDir, target);
    // The output moves there with its own file name.
    EXPECT_EQ(text(IdcOutputPath), path(QStringLiteral("target/song Layer-3.wav")));
    EXPECT_EQ(engine.GetOutputName(), path(QStringLiteral("target/song Layer-3.wav")));
}

TEST_F(EncoderDlgTest, HelpOpensTheProgramsPageAndAboutShowsTheVersion)
{
    start();
    ShellRecorder shell;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The help page is expected beside the program under the same base name, so the test works out
    // the address from the running executable.
    const QUrl page = QUrl::fromLocalFile(program.dir().filePath(program.completeBaseName() + QStringLiteral(".html")));
    item(IdmHelpContents)->trigger();
    dialog->activateWindow();
    // Qt gives a shortcut key such as F1 only to the active window, so the dialog must be active
    // before the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    item(IdmHelpOnHelp)->trigger();
    // One page for the menu item, one for F1 and one for the help on help, which is the same page
    // with a fragment.
    ASSERT_EQ(shell.opened.size(), 3u);
    EXPECT_EQ(shell.opened[0], page);
    EXPECT_EQ(shell.opened[1], page);
    QUrl onHelp = page;
    onHelp.setFragment(QStringLiteral("using-help"));
    EXPECT_EQ(shell.opened[2], onHelp);

    QString caption;
    QStringList texts;
    // Set up before trigger(), which doesn't return while the modal About dialog is up. The timer
    // fires inside that dialog's event loop, reads its texts and clicks OK to end it.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(about);
        caption = about->windowTitle();
        for (auto* label : about->findChildren<QLabel*>())
            texts << label->text();
        about->findChild<QPushButton*>(ControlName(IDOK))->click();
    });
    item(IdmAbout)->trigger();
    EXPECT_EQ(caption, QStringLiteral("About Orvello"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Orvello v1.1b1")));
    EXPECT_TRUE(texts.join(u' ').contains(QStringLiteral("MIT licence")));
}

TEST_F(EncoderDlgTest, PreviewShowsTheCompressionPreviewOverTheDisabledMainDialog)
{
    start();
    dialog->SelectInput(stereoWave(QStringLiteral("song.wav")));
    // Doesn't open a chooser; it records whether the click on Set Output below got through.
    OutputChooserAnswer output(std::nullopt);
    QString caption;
    QTimer::singleShot(0, [&] {
        QWidget* preview = nullptr;
        // The timer may fire before the preview is up, so this waits for a modal widget other than
        // the main dialog.
        QTRY_VERIFY((preview = QApplication::activeModalWidget()) && preview != dialog.get());
        caption = preview->windowTitle();
        // A click that goes the way a user's does, through the main dialog's window.
        auto* setOutput = control<QPushButton>(IdcSetOutput);
        // Sent to the window and not to the button, since Qt checks for a modal dialog on the
        // window's path; a click sent straight to the widget would pass that check by. The
        // position is therefore given in the dialog's coordinates.
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                          setOutput->mapTo(dialog.get(), setOutput->rect().center()));
        preview->findChild<QPushButton*>(ControlName(IDCANCEL))->click();
    });
    control<QPushButton>(IdcPreview)->click();
    EXPECT_EQ(caption, QStringLiteral("Compression Preview"));
    EXPECT_TRUE(output.asked.empty()) << "the main dialog takes no input while the preview is up";
    // Opening the preview hands the dialog's selected format on to the engine.
    EXPECT_EQ(engine.GetFormatIndex(), dialog->SelectedFormatIndex());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EncoderDlgTest, TheMenusTogglesAreStoredWhereTheyBelong)
{
    start();
    // start() switched the beep off, so one trigger switches it on. This setting is kept by the
    // dialog, the one for wave files by the engine.
    item(IdmBeep)->trigger();
    EXPECT_TRUE(dialog->Beep());
    EXPECT_TRUE(item(IdmBeep)->isChecked());
    item(IdmWriteWaves)->trigger();
    EXPECT_EQ(engine.GetWriteWave(), 0);
    EXPECT_TRUE(engine.GetOutputName().isEmpty()) << "no input, no output name";
    EXPECT_EQ(text(IdcOutputPath), QStringLiteral("-"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    item(IdmExit)->trigger();
    ASSERT_TRUE(finished.wait(5000));
}

TEST(EncoderDlgCodecs, WithoutTheCodecMessage109AnEmptyEditionAndNoIsdn)
{
    // Declared first, so that no codec is installed while the engine and the dialog are built and
    // destroyed.
    NoInstalledDrivers none;
    MessageBoxRecorder messages;
    CLayer3Encoder engine;
    QString conversionDir;
    CEncoderDlg dialog(engine, conversionDir);
    dialog.OnInitDialog();
    // The message comes from OnInitDialog() itself, so it is there without turning the event loop.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, StringTableText(IdsCodecMissing));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quenby Orvello ()"));
    EXPECT_FALSE(dialog.findChild<QWidget*>(ControlName(IdcIsdn))->isEnabled());
    dialog.findChild<QAction*>(ControlName(IdmCodecAbout))->trigger(); // only a beep
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(EncoderDlgCodecs, TheCodecsAboutBoxIsShownOverTheDialog)
{
    NoInstalledDrivers none;
    InstalledDriver codec(std::make_shared<LameCodecDriver>(3));
    MessageBoxRecorder messages;
    CLayer3Encoder engine;
    QString conversionDir;
    CEncoderDlg dialog(engine, conversionDir);
    dialog.OnInitDialog();
    dialog.findChild<QAction*>(ControlName(IdmCodecAbout))->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].caption, QStringLiteral("About Quenby MPEG Layer-3 ACM Audio Codec"));
    EXPECT_EQ(messages.shown[0].icon, msgbox::Icon::Information);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Edition: Studio"))) << messages.shown[0].text.toStdString();
}

TEST(EncoderDlgCodecs, TheIsdnPresetNeedsEditionTwoOrMore)
{
    // Editions 0 and 1 lie below the limit, 3 and 4 above it. Edition 4 has no name, which leaves
    // the brackets in the caption empty, yet ISDN is enabled: the button goes by the number, not
    // by the name.
    const struct {
        int edition;
        const char* caption;
        bool isdn;
    } cases[] = {{0, "Quenby Orvello (Lite)", false},
                 {1, "Quenby Orvello (Standard)", false},
                 {3, "Quenby Orvello (Studio)", true},
                 {4, "Quenby Orvello ()", true}};
    for (const auto& c : cases) {
        NoInstalledDrivers none;
        // Installed after the list of drivers has been emptied, so the codec with this edition is
        // the one the engine finds. Both objects last for one pass, and the next starts from an
        // empty list again.
        InstalledDriver codec(std::make_shared<LameCodecDriver>(c.edition));
        MessageBoxRecorder messages;
        CLayer3Encoder engine;
        QString conversionDir;
        CEncoderDlg dialog(engine, conversionDir);
        dialog.OnInitDialog();
        EXPECT_TRUE(messages.shown.empty()) << c.edition;
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(dialog.findChild<QWidget*>(ControlName(IdcIsdn))->isEnabled(), c.isdn) << c.edition;
    }
}

} // namespace
