#pragma once
// The program's file dialog: Qt's own file dialog with an area of ours below its controls, in two
// uses. The input chooser shows the format of the file selected or named in it and can play that
// file; a typed name is taken as typed when that file exists, else with ".wav" added when it has no
// extension. The folder chooser picks the conversion folder. Tests install a driver that acts in
// place of a person on the open dialog.

#include <QFileDialog>

#include <functional>
#include <memory>

class QLabel;

class CCustomFileDlg : public QFileDialog {
    Q_OBJECT
public:
    // Open mode for an existing wave file, starting in `startFolder`.
    static std::unique_ptr<CCustomFileDlg> InputChooser(QWidget* owner, const QString& startFolder);
    // Its "Choose" writes the folder shown into `conversionDir`; it always ends as cancelled. It starts
    // in the conversion folder, or in `startFolder` while none is set.
    static std::unique_ptr<CCustomFileDlg> FolderChooser(QWidget* owner, QString& conversionDir,
                                                         const QString& startFolder);
    ~CCustomFileDlg() override;

    // IDOK or IDCANCEL.
    int DoModal();
    // The chosen file, in native form.
    QString GetPathName() const;

    // The input chooser's work, on the file or folder selected last, or the name typed last.
    void UpdateFormatLabel();
    void PlaySelection();
    void StopPlayback();
    // The folder chooser's.
    void TakeFolder();

    // Closing the dialog, by any way, stops what the input chooser plays.
    void done(int result) override;
    // Refused in the folder chooser: its Open button and Enter do nothing (Enter on a folder in the
    // list still goes into it).
    void accept() override;

    using Driver = std::function<void(CCustomFileDlg&)>;
    // Runs `driver` on every chooser as soon as it is shown modally; reset with an empty one.
    static void SetDriver(Driver driver);

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Use { Input, Folder };
    CCustomFileDlg(QWidget* owner, Use use, QString* conversionDir, const QString& startFolder);
    void AddInputArea();
    void AddFolderArea();
    void AddChildArea(QWidget* area);
    void ShowColumnsWhole();
    QString NameBoxText() const;
    // The file the name box names, in the folder shown unless the name is a path of its own.
    QString TypedPath() const;
    // That file as the chooser takes it: as typed when it exists, else with the default extension
    // when the name has none.
    QString NamedPath() const;

    Use m_use;
    QString* m_conversionDir = nullptr; // the folder chooser's
    QLabel* m_formatLabel = nullptr;    // the input chooser's
    QString m_selection;                // its file or folder selected or named last
};
