#pragma once
// The error report: collects the failure lines of a conversion run and shows them at its end, with
// their count in the caption and a box that switches the report off.

#include "conversion/ErrorReport.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TDispForm : public QDialog, public ErrorReport {
    Q_OBJECT
public:
    explicit TDispForm(QWidget* parent = nullptr);

    void AddError(const QString& text) override;
    void ClearErrors() override;
    int ErrorCount() const override { return errorCount; }

    // Shows the report modally; however it is closed, `showErrorMessage` becomes the negation of
    // the "Don't show" box.
    void Execute(bool& showErrorMessage);

    QLabel* lblErrorMsg;
    QPlainTextEdit* MessageMemo; // lines put here directly don't count
    QCheckBox* chkPromptOption;
    QPushButton* Button1;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();

    int errorCount = 0;
    bool* showErrorMessage = nullptr; // while Execute runs
};
