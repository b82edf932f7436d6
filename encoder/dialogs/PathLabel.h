#pragma once
// A label for a file path: it holds the whole path as its text and tool tip, and when the path is
// wider than the label it shows it shortened in the middle, so that the file name stays in view.

#include <QLabel>

class PathLabel : public QLabel {
    Q_OBJECT
public:
    explicit PathLabel(const QString& text, QWidget* parent = nullptr);
    void SetPath(const QString& path);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
