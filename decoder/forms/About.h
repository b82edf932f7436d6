#pragma once
// The about box: product, version, the maker's notice and links, and the credits of the libraries
// the program uses.

#include <QDialog>

class QLabel;
class TLinkLabel;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    TLinkLabel* Label7; // web site
    TLinkLabel* Label8; // e-mail
    QLabel* Comments;
    QLabel* Credits;

    void FormShow();
    // Shared click handler of the two link labels.
    void Label7Click(const TLinkLabel* label);

protected:
    void showEvent(QShowEvent* event) override;
};
