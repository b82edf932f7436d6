#pragma once
// The question whether an existing wave file may be overwritten. The conversion run fills the file
// text, shows it modally and reads the answer (the modal result) and "Always overwrite".

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TConfirmOvwrtForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmOvwrtForm(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QLabel* stxtFileName;
    QPushButton* btnYes;
    QPushButton* btnYestoAll;
    QPushButton* btnNo;
    QPushButton* btnNotoAll;
    QPushButton* btnCancel;
    QCheckBox* chkbAlwaysOverwrite; // never reset: it keeps what the user left in it

    // Escape and the close box answer Cancel.
    void reject() override;

private:
    QPushButton* AddAnswer(const QString& caption, const char* name, int result);
};
