/*
 * A plain QDialog subclass; given a parent, it is deleted along with it.
 */
#pragma once

#include <QDialog>

class TDispForm : public QDialog {
    Q_OBJECT
public:
    explicit TDispForm(QWidget* parent = nullptr);
};
