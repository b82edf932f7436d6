#pragma once
// The program's file dialog: Qt's own file dialog with an area of ours below its controls, in two
// uses. The input chooser shows the format of the file named in it and can play that file; the
// folder chooser picks the conversion folder. Tests install a driver that acts in place of a person
// on the open dialog.

#include <QFileDialog>

#include <functional>
#include <memory>

class QLabel;

class CCustomFileDlg : public QFileDialog {
    Q_OBJECT
public:
    // Open mode for an existing wave file.
    static std::unique_ptr<CCustomFileDlg> InputChooser(QWidget* owner);
    // Its "Choose" writes the folder shown into `conversionDir`; it always ends as cancelled.
    static std::unique_ptr<CCustomFileDlg> FolderChooser(QWidget* owner, QString& conversionDir);
    ~CCustomFileDlg() override;

    // IDOK or IDCANCEL.
    int DoModal();
    // The chosen file, in native form.
    QString GetPathName() const;

    // The input chooser's work.
    void UpdateFormatLabel();
    void PlaySelection();
    void StopPlayback();
    // The folder chooser's.
    void TakeFolder();

    // Closing the dialog, by any way, stops what the input chooser plays.
    void done(int result) override;
    // Refused in the folder chooser: its Open button and Enter do nothing.
    void accept() override;

    using Driver = std::function<void(CCustomFileDlg&)>;
    // Runs `driver` on every chooser as soon as it is shown modally; reset with an empty one.
    static void SetDriver(Driver driver);

private:
    enum class Use { Input, Folder };
    CCustomFileDlg(QWidget* owner, Use use, QString* conversionDir);
    void AddInputArea();
    void AddFolderArea();
    void AddChildArea(QWidget* area);
    void ShowColumnsWhole();
    QString NameBoxText() const;
    // The file the name box names, in the folder shown unless the name is a path of its own.
    QString NamedPath() const;

    Use m_use;
    QString* m_conversionDir = nullptr; // the folder chooser's
    QLabel* m_formatLabel = nullptr;    // the input chooser's
};
