/*
 * A QDialog subclass that declares only a constructor and takes an optional parent.
 */
#pragma once

#include <QDialog>

class TConfirmOvwrtForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmOvwrtForm(QWidget* parent = nullptr);
};
