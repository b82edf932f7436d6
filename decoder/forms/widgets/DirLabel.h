#pragma once
// A label that shows a file path, shortened in the middle to fit its width, with the whole path in
// its tool-tip. text() stays the whole path.

#include <QLabel>

class TDirLabel : public QLabel {
    Q_OBJECT
public:
    explicit TDirLabel(QWidget* parent = nullptr);

    void setPath(const QString& path);
    QString path() const { return text(); }
    // What the label shows at its present width.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
