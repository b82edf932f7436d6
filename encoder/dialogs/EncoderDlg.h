#pragma once
// The main dialog: the input and output lines, the quality presets and the format list, Preview and
// Encode, the progress bar and the menu. It drives the program's one engine and shows what the
// engine tells it.

#include "acm/Acm.h"
#include "engine/EngineInterfaces.h"
#include "settings/ChooserFolders.h"

#include <QDialog>
#include <QIcon>

class CLayer3Encoder;
class PathLabel;
class QAction;
class QButtonGroup;
class QComboBox;
class QLabel;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QRadioButton;

class CEncoderDlg : public QDialog,
                    public EncoderMessageSink,
                    public EncoderProgressBar,
                    public EncoderNotificationTarget,
                    public EncoderBusyIndicator,
                    public AcmDriverWindow {
    Q_OBJECT
public:
    // `conversionDir` is the program's conversion folder, which the folder chooser sets.
    CEncoderDlg(CLayer3Encoder& engine, QString& conversionDir, QWidget* parent = nullptr);
    ~CEncoderDlg() override;

    // Before the dialog starts.
    void SetCommandLineInput(const QString& path) { m_commandLineInput = path; }
    void SetBeep(bool beep) { m_beep = beep; }
    bool Beep() const { return m_beep; }

    // Starts the dialog and runs it modally; IDCANCEL when it has ended.
    int DoModal();
    // The dialog's start: menu checks, codec, caption, hooks into the engine, the first preset.
    void OnInitDialog();

    void SelectInput(const QString& path);
    void SelectQuality(int id);
    void StartEncode();
    void OnEncodeFinished();
    bool IsRunning() const { return m_running; }
    int SelectedFormatIndex() const { return m_selectedFormat; }

    // The commands.
    void OnSelectInput();
    void OnSetOutput();
    void OnEncode();
    void OnPreview();
    void OnWriteWaves();
    void OnBeep();
    void OnSetConversionDir();
    void OnAbout();
    void OnCodecAbout();
    void OnHelpContents();
    void OnHelpOnHelp();
    void OnExit();

    // What the engine tells the dialog.
    void ShowMessage(int messageId, const QString& text) override;
    void SetRange(int minimum, int maximum) override;
    void SetPosition(int position) override;
    void Notify(unsigned message) override;
    void BeginBusy() override;
    void EndBusy() override;
    // The codec's about box, over the dialog.
    void showInformation(const QString& caption, const QString& text) override;

protected:
    // Esc, the close box and every close request: the run is cancelled, and the dialog ends once
    // the run has closed its output.
    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void CreateMenu();
    QAction* AddCommand(QMenu* menu, int id, const QString& text, void (CEncoderDlg::*handler)());
    void ShowOutputName(const QString& name);
    // Encode reads CANCEL, and what could change the run's input is disabled.
    void SetRunning(bool running);

    CLayer3Encoder& m_engine;
    QString& m_conversionDir;
    QString m_commandLineInput;
    QIcon m_icon;
    bool m_running = false;
    bool m_beep = true;
    int m_selectedFormat = 0;
    bool m_endAfterRun = false; // a close request came during the run
    ChooserFolders m_folders;

    QMenuBar* m_menuBar = nullptr;
    QAction* m_selectInputItem = nullptr;
    QAction* m_writeWavesItem = nullptr;
    QAction* m_beepItem = nullptr;
    PathLabel* m_inputPath = nullptr;
    QLabel* m_inputFormat = nullptr;
    PathLabel* m_outputPath = nullptr;
    QLabel* m_outputFormat = nullptr;
    QPushButton* m_selectInput = nullptr;
    QPushButton* m_setOutput = nullptr;
    QButtonGroup* m_quality = nullptr;
    QRadioButton* m_isdn = nullptr;
    QComboBox* m_formatList = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_encode = nullptr;
    QProgressBar* m_progress = nullptr;
};
