/*
 * A QDialog that adds only its constructor; a parent passed in deletes it.
 */
#pragma once

#include <QDialog>

class TConvForm : public QDialog {
    Q_OBJECT
public:
    explicit TConvForm(QWidget* parent = nullptr);
};
