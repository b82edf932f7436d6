#pragma once
// The conversion window: runs a batch modally. It is the conversion's face: it shows the run's
// progress, asks its questions and forwards the user's close to the conversion, which decides; the
// player's events reach the run through XaudioConversionPlayer.

#include "conversion/BatchConversion.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class ErrorReport;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TDirLabel;
class TXaudioPlayer;

class TConvForm : public QDialog, private ConversionFace {
    Q_OBJECT
public:
    explicit TConvForm(QWidget* parent = nullptr);
    ~TConvForm() override;

    // Plans the request's run (asking about a missing output folder) and converts its entries, in
    // order, modally. Returns at once when no run comes of the plan; else when the run is over or
    // aborted and the library has closed the last wave file (after an abort that asked to delete,
    // once this run's wave files are gone).
    ConversionResult Execute(ConversionRequest request, ErrorReport& report, bool& overwritePrompt);

    // Writes an entry's state into its row of the file list (an abort marks rows at once).
    std::function<void(const TFileParam&)> ShowRowState;

    QLabel* StateLabel;
    QLabel* lblWebAddress;
    TDirLabel* dirlabelSource;
    TDirLabel* dirlabelDest;
    QLabel* STxtFileNumber;
    QProgressBar* ProgressBar;
    QPushButton* Button1;
    QTimer* CloseTimer;
    TXaudioPlayer* XaudioPlayer;

    // Every way of closing (Abort, Escape, the close box, the close timer) comes here.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    void FormDestroy();
    void Button1Click();
    void CloseTimerTimer();

    // What the conversion shows and asks through this window.
    bool ConfirmCreateFolder(const QString& question) override;
    void FolderNotCreated(const QString& failure) override;
    void ConversionOver(const ConversionResult& result) override;
    void ShowFile(const TFileParam& entry, int number, int count) override;
    void ShowProgress(quint32 offset, quint32 range) override;
    void ShowPlayerState(const QString& text) override;
    OverwriteReply AskOverwrite(const QString& waveFile) override;
    int AskAbort() override;
    void ShowEntryState(const TFileParam& entry) override;
    void ScheduleClose() override;

    std::unique_ptr<BatchConversion> conversion;
    bool runStarted = false;
    bool closing = false; // the run is closing; the window goes once it is closed
    int closeResult = 0;
};
