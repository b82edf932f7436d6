// The run's wave files as the real decoding library writes them, on MP3 files made by lame.
#include "conversion/XaudioConversionPlayer.h"
#include "testing/MpegTestFiles.h"
#include "testing/WaveCheck.h"
#include "tests/support/RunFakes.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The library, with something done to the files just before the first file plays: its wave file
// is open in the library by then, and nothing of it has been decoded yet.
class PlayerWithAHook : public ConversionPlayer {
public:
    // Only a reference is kept, so the wrapped library must outlive this object.
    explicit PlayerWithAHook(ConversionPlayer& library)
        : library(library)
    {
    }

    void OutputOpen(const QString& name, bool tags) override { library.OutputOpen(name, tags); }
    void InputOpen(const QString& name) override { library.InputOpen(name); }
    void Play() override
    {
        // The exchange empties the hook before it is called, so it runs once per player object,
        // and the Play of the second file goes straight to the library.
        if (beforeFirstPlay)
            std::exchange(beforeFirstPlay, {})();
        library.Play();
    }
    void Pause() override { library.Pause(); }
    void Stop() override { library.Stop(); }
    void InputClose() override { library.InputClose(); }
    void OutputClose() override { library.OutputClose(); }

    std::function<void()> beforeFirstPlay;

private:
    ConversionPlayer& library;
};

TEST(RunOutputs, AWaveFileRemovedWhileItIsWrittenFailsItsEntry)
{
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> remove;
    };
    // The first case takes away the folder as well as the file; the second leaves the folder, so
    // that the path could still be written to.
    const Case cases[] = {
        {"the output folder removed", [](const QString& folder) { QDir(folder).removeRecursively(); }},
        {"the file being written removed",
         [](const QString& folder) {
             for (const QString& name : QDir(folder).entryList(QDir::Files))
                 QFile::remove(QDir(folder).filePath(name));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MpegTestFiles files;
        TFileParam first, second;
        for (auto [entry, name] : {std::pair{&first, "first.mp3"}, std::pair{&second, "second.mp3"}}) {
            entry->FullPath = files.mp3(name);
            entry->FileName = name;
        }
        const QString out = files.path("out");
        QDir().mkpath(out);
        // Only the first wave file lies in the folder that is tampered with. The second is outside
        // it, so it can show that the run recovers.
        first.WaveFile = out + "/first.WAV";
        second.WaveFile = files.path("second.WAV");

        TXaudioPlayer xaudio;
        xaudio.Init();
        XaudioConversionPlayer library(xaudio);
        PlayerWithAHook player(library);
        // The hook captures out by reference, which is fine because out lives as long as the
        // player in this pass.
        player.beforeFirstPlay = [&] { c.remove(out); };
        FakeView view;
        ErrorLines report;
        bool overwritePrompt = false;
        ConversionRun run(player, view, report, overwritePrompt);
        // Calls go from the run through the hook player to the library, but events come straight
        // back from the library to the run. This has to wait until the run exists, and come before
        // StartRun.
        library.NotifyTo(&run);
        run.SetRunList({&first, &second});
        run.StartRun();
        // qWaitFor keeps the event loop turning while it waits, for 60 seconds at most.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.closesScheduled > 0; }, 60000));
        run.Finish();
        run.Close();
        // The output may close only after Close() has returned, so the pass waits for it before
        // the run, the library and the files are destroyed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !run.IsOutputClosing(); }, 60000));

        EXPECT_EQ(first.State, fsError) << "reported done";
        ASSERT_EQ(report.lines.size(), 1);
        EXPECT_TRUE(report.lines[0].startsWith("decoder error : " + first.FullPath + " ("))
            << report.lines[0].toStdString();
        EXPECT_TRUE(report.lines[0].contains(first.WaveFile)) << "the reason names the wave file";
        // The failed entry must not leave a new file at the removed path.
        EXPECT_FALSE(QFileInfo::exists(first.WaveFile));
        EXPECT_EQ(second.State, fsDone) << "the run goes on";
        // The full frame count shows that the second file was written whole, not just marked done.
        EXPECT_EQ(WaveCheck::Of(second.WaveFile).frames(), 44100);
    }
}

} // namespace
