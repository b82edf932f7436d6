#pragma once
// The started program with its main window shown, settings in a temporary folder, message boxes
// answered and recorded, and real MPEG audio files at hand.

#include "app/Startup.h"
#include "desktop/Forms.h"
#include "forms/FileList.h"
#include "forms/briskomain.h"
#include "settings/BriskoComm.h"
#include "testing/MpegTestFiles.h"
#include "testing/Recorders.h"
#include "testing/TempSettings.h"

#include <QApplication>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        forms = StartBrisko();
        MainForm->show();
    }
    void TearDown() override { forms.reset(); }

    static FileList& files() { return MainForm->Files; }
    static QTreeWidget* view() { return MainForm->FileListView; }

    static QStringList rowNames()
    {
        QStringList names;
        for (int row = 0; row < files().Count(); ++row)
            names << view()->topLevelItem(row)->text(ColName);
        return names;
    }
    static QString selectedStatus() { return MainForm->StatusPanels[0]->text(); }
    static QString totalStatus() { return MainForm->StatusPanels[1]->text(); }

    // Selects exactly these rows, one change after another as a user's clicks would make them.
    static void selectOnly(std::initializer_list<int> rows)
    {
        view()->clearSelection();
        for (int row : rows)
            view()->topLevelItem(row)->setSelected(true);
    }
    static void setSelected(int row, bool selected) { view()->topLevelItem(row)->setSelected(selected); }

    // `count` distinct MP3 files of one second.
    QStringList someMp3s(int count, const QString& prefix = QStringLiteral("song"))
    {
        if (!firstMp3_.isEmpty() && count > 0) {
            QStringList paths;
            for (int i = 0; i < count; ++i)
                paths << testFiles.copy(firstMp3_, QStringLiteral("%1%2.mp3").arg(prefix).arg(i));
            return paths;
        }
        firstMp3_ = testFiles.mp3(QStringLiteral("first.mp3"));
        return someMp3s(count, prefix);
    }

    TempSettings env;
    MessageBoxRecorder boxes;
    MpegTestFiles testFiles;
    std::unique_ptr<TBriskoForms> forms;

private:
    QString firstMp3_;
};
