/*
 * A QDialog with no members beyond its constructor; the parent may be null.
 */
#pragma once

#include <QDialog>

class TPlayerForm : public QDialog {
    Q_OBJECT
public:
    explicit TPlayerForm(QWidget* parent = nullptr);
};
