#pragma once
// The compression preview's dialog: the input, the format, the status and a progress bar, with a
// Cancel button. Shown by the engine's StartPreview, it starts the engine's preview worker once it is
// shown and ends when the worker sends command 1; Cancel and Esc only ask the worker to stop.

#include "engine/EngineInterfaces.h"

#include <QDialog>

class CLayer3Encoder;
class PathLabel;
class QLabel;
class QProgressBar;
class QPushButton;

class CPreviewDlg : public QDialog, public EncoderPreviewDialog, public EncoderProgressBar {
    Q_OBJECT
public:
    static constexpr int TemplateId = 134;

    CPreviewDlg(CLayer3Encoder& engine, QWidget* parent = nullptr);

    void ShowModal() override;
    void SetStatusText(const QString& text) override;
    void SetInputText(const QString& text) override;
    void SetFormatText(const QString& text) override;
    EncoderProgressBar& ProgressBar() override { return *this; }
    void End() override;
    // Command 1 (End) ends the dialog; command 2 (the Cancel button, Esc) asks the worker to stop.
    void OnCommand(int command);

    void SetRange(int minimum, int maximum) override;
    void SetPosition(int position) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    CLayer3Encoder& m_engine;
    PathLabel* m_inputLabel;
    QLabel* m_formatLabel;
    QLabel* m_statusLabel;
    QPushButton* m_cancelButton;
    QProgressBar* m_progressBar;
    bool m_workerStarted = false;
};
