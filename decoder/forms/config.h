#pragma once
// The configuration dialog: edits the ten settings that TConfig::Assign copies, on Config itself.
// Every show loads the controls from Config; every close, however it happens, stores them back.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QFrame;

class TConfigForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigForm(QWidget* parent = nullptr);

    QLabel* Image1;
    QGroupBox* GroupBox;
    QRadioButton* rabSameInputFolder;
    QRadioButton* rabSpecifyOutputFolder;
    QLineEdit* edtOutputFolder;
    QPushButton* btnOutFolderBrows;
    QCheckBox* chkbOpenOutputFolder;
    QLabel* Label1;
    QLineEdit* edtFavoriteBrowsFolder;
    QPushButton* Button3;
    QCheckBox* chkbOverwritePrompt;
    QCheckBox* chkbShowErrorMessage;
    QCheckBox* chkbNormalizeVolume;
    QLineEdit* edtNormalizeFactor;
    QSpinBox* UpDown1;
    QCheckBox* chkbPlaySound;
    QCheckBox* chkbPromptCheckOption;
    QFrame* Bevel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* btnHelp;

    void LoadControls();
    // Throws std::invalid_argument, storing nothing, when the normalize field is not a whole number.
    void StoreControls();

    void FormShow();
    void Button1Click();
    void rabSpecifyOutputFolderClick();
    void btnOutFolderBrowsClick();
    void Button3Click();
    void btnHelpClick();

    // Closing with anything but OK gives Cancel (2).
    void reject() override;
    // Every close stores the controls first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};
