// The main window's commands on a full list of 1000 rows (Select all, Invert selection, Delete, Clear
// all files, adding from a dropped playlist) against the bare list view of the same size making the
// same change, side by side: each command until the window has handled every event it caused (the
// status bar and the information panel refreshed, the list repainted); once with the information
// panel hidden, once shown.
#include "app/Startup.h"
#include "bench/BenchTiming.h"
#include "bench/BenchWindows.h"
#include "desktop/BriskoIcons.h"
#include "desktop/Forms.h"
#include "filelist/FileEntryReader.h"
#include "filelist/FileListTexts.h"
#include "filelist/FileNameRules.h"
#include "filelist/PlayList.h"
#include "forms/briskomain.h"
#include "reader/Kelpie.h"
#include "settings/BriskoComm.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 1000;
constexpr int kRounds = 15;
constexpr double kTargetRatio = 1.5;
constexpr double kTargetSeconds = 0.5;

const char* const kStreams[] = {"l3-he_44khz.bit", "l3-he_48khz.bit", "l3-si.bit", "M2L3_bitrate_22_all.bit",
                                "l3-nonstandard-sin1k0db_lame_vbrtag.bit"};

// Until every event the change caused has been handled, paints included.
void Settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// The bare list view: the five columns, several rows selectable, rows with their texts and picture.
struct BareList {
    QTreeWidget view;
    QIcon picture;

    BareList(const QSize& size, const QIcon& rowPicture)
        : picture(rowPicture)
    {
        view.setColumnCount(5);
        view.setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Time"), QStringLiteral("Size"),
                              QStringLiteral("Path"), QStringLiteral("State")});
        view.setRootIsDecorated(false);
        view.setUniformRowHeights(true);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(size);
        view.show();
    }
    // What the window's add does at the least: each file read, its row made with its texts.
    void Add(const QStringList& paths)
    {
        TMPEGAudio reader;
        QList<QTreeWidgetItem*> rows;
        for (const QString& path : paths) {
            const TFileParam entry = ReadFileEntry(reader, path);
            auto* row = new QTreeWidgetItem({entry.FileName, FormatPlayTime(entry.Info.Duration),
                                             FormatFileSize(entry.Info.FileLength), FolderOf(entry.FullPath),
                                             QString()});
            row->setIcon(0, picture);
            rows << row;
        }
        view.addTopLevelItems(rows);
    }
    void Toggle()
    {
        const QItemSelection all(view.model()->index(0, 0), view.model()->index(view.topLevelItemCount() - 1, 0));
        view.selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    }
    void DeleteSelected() { qDeleteAll(view.selectedItems()); }
};

struct Operation {
    const char* name;
    std::function<void()> prepareWindow; // untimed: brings the window's list to where the command starts
    std::function<void()> window;
    std::function<void()> prepareBare;
    std::function<void()> bare;
};

} // namespace

int main(int argc, char** argv)
{
    const BenchApplication bench(argc, argv);

    QStringList paths;
    QByteArray playList;
    for (int i = 0; i < kRows; ++i) {
        const QString source = QStringLiteral(MPEG_CORPUS_DIR "/")
                             + QString::fromLatin1(kStreams[i % std::size(kStreams)]);
        const QString path = bench.FilePath(QStringLiteral("song%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
        if (!QFile::copy(source, path)) {
            std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(source), qPrintable(path));
            return 1;
        }
        paths << path;
        playList += path.toUtf8() + '\n';
    }
    const QString m3u = bench.FilePath(QStringLiteral("all.m3u"));
    QFile list(m3u);
    if (!list.open(QIODevice::WriteOnly) || list.write(playList) != playList.size())
        return 1;
    list.close();

    const auto forms = StartBrisko();
    MainForm->show();
    QTreeWidget* view = MainForm->FileListView;
    Settle();
    BareList bare(view->size(), ReadableRowIcon());

    const auto fillWindow = [&] {
        if (view->topLevelItemCount() != kRows) {
            MainForm->ClearActionExecute();
            MainForm->AddFiles(paths);
        }
        view->clearSelection();
        Settle();
    };
    const auto fillBare = [&] {
        if (bare.view.topLevelItemCount() != kRows) {
            bare.view.clear();
            bare.Add(paths);
        }
        bare.view.clearSelection();
        Settle();
    };
    const auto selectEveryOther = [](QTreeWidget& tree) {
        for (int row = 0; row < tree.topLevelItemCount(); row += 2)
            tree.topLevelItem(row)->setSelected(true);
    };
    const Operation operations[] = {
        {"Select all", fillWindow, [] { MainForm->SelectAllAction->trigger(); }, fillBare,
         [&] { bare.view.selectAll(); }},
        {"Invert selection (every other row selected)",
         [&] {
             fillWindow();
             selectEveryOther(*view);
             Settle();
         },
         [] { MainForm->InvertSelectAction->trigger(); },
         [&] {
             fillBare();
             selectEveryOther(bare.view);
             Settle();
         },
         [&] { bare.Toggle(); }},
        {"Delete (all rows selected)",
         [&] {
             fillWindow();
             view->selectAll();
             Settle();
         },
         [] { MainForm->DeleteAction->trigger(); },
         [&] {
             fillBare();
             bare.view.selectAll();
             Settle();
         },
         [&] { bare.DeleteSelected(); }},
        {"Clear all files", fillWindow, [] { MainForm->ClearAction->trigger(); }, fillBare,
         [&] { bare.view.clear(); }},
        {"Add 1000 files from a dropped playlist",
         [] {
             MainForm->ClearActionExecute();
             Settle();
         },
         [&] { MainForm->AppMessage({m3u}); },
         [&] {
             bare.view.clear();
             Settle();
         },
         [&] { bare.Add(ExpandPlayLists({m3u})); }},
    };

    std::printf("Commands on a list of %d rows, best of %d, each until its events are handled:\n", kRows, kRounds);
    bool met = true;
    for (const bool panel : {false, true}) {
    if (panel != MainForm->AudioFileInfoPanel->isVisible())
        MainForm->MpegInfoAction->trigger();
    Settle();
    bare.view.resize(view->size());
    std::printf("  %-46s %10s %10s %7s\n", panel ? "with the information panel" : "without the information panel",
                "window", "bare view", "ratio");
    for (const Operation& operation : operations) {
        double windowTime = 1e9;
        double bareTime = 1e9;
        for (int round = 0; round < kRounds; ++round) { // alternating, so both see the same machine
            operation.prepareWindow();
            windowTime = std::min(windowTime, TimeOf([&] {
                operation.window();
                Settle();
            }));
            operation.prepareBare();
            bareTime = std::min(bareTime, TimeOf([&] {
                operation.bare();
                Settle();
            }));
        }
        const double ratio = windowTime / bareTime;
        const bool ok = ratio <= kTargetRatio && windowTime <= kTargetSeconds;
        met = met && ok;
        std::printf("    %-44s %8.4f s %8.4f s %7.2f  %s\n", operation.name, windowTime, bareTime, ratio,
                    ok ? "met" : "NOT MET");
    }
    }
    std::printf("  targets: ratio <= %.2f and the window within %.1f s: %s\n", kTargetRatio, kTargetSeconds,
                met ? "met" : "NOT MET");
    std::printf("  status bar after the last add: \"%s\" / \"%s\"\n", qPrintable(MainForm->StatusPanels[0]->text()),
                qPrintable(MainForm->StatusPanels[1]->text()));
    return 0;
}
